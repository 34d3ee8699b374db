#pragma once

#include <optional>

#include "game/ui/kit/view.h"

namespace grelo {

class Blink;

/// One pass of the maintenance line, from the bar's right end until the line has left the screen on the left. A screen
/// width of the way takes the same time, however long the line is; at the end the pass starts again.
struct TickerPass {
    /// `barRight` and `screenLeft` are x in the line's units; `screenWidth` and `textWidth` are lengths in them.
    TickerPass(float barRight, float screenLeft, float screenWidth, float textWidth, int nowMs);

    /// Where the line's left edge stands at `nowMs`.
    float step(int nowMs);

    int baseTimeMs;
    float basePosX;
    float endPosX;
    float scrollMaxTime;
};

/// What the title shows: the picture, Start and Setting, and during maintenance a sign and a ticker in Start's place.
class TitleScreen final : public Component {
public:
    TitleScreen(const View& view, Action onStart, Action onSetting);

    /// Whether the title waits for a tap. Otherwise taps do nothing. Maintenance is watched only while it does.
    void setIdle(bool idle);

private:
    void buildButtons(const View& view);
    void buildFooter(const View& view);
    void buildMaintenance(const View& view);

    void onStep() override;
    void scrollTicker();
    void endMaintenance();

    void OnStartDown();
    void OnStartUp();
    void showStartPressed(bool pressed);
    void OnTap(const Action& action);

    Action onStart_;
    Action onSetting_;
    Handle<GUI3DTextureBase> startBtn;
    Handle<GUI3DTextureBase> startRange;
    Handle<Blink> blink_;
    /// The sign and the ticker; gone once maintenance is over.
    View maintenance_;
    Handle<GUI3DTextBase> textObj;
    std::optional<TickerPass> ticker_;
    bool idle_ = false;
    /// The present press began on the start area.
    bool startDown = false;
};

} // namespace grelo
