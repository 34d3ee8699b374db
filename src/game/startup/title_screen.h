#pragma once

#include "game/ui/kit/view.h"

namespace grelo {

class Blink;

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
    bool idle_ = false;
    /// The present press began on the start area.
    bool startDown = false;
};

} // namespace grelo
