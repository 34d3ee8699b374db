#pragma once

#include <string>

#include "game/ui/kit/popup.h"

namespace grelo {

class TransitionImage;

/// A window without buttons for a long wait, in front of a slideshow of the transition pictures. It appears in place.
class Window : public Popup {
public:
    explicit Window(Vec2 size = {0.62f, 0.65875f});

    /// Shows it, and turns the loading indicator.
    void Rise();
    /// Hides it once the current picture has faded out.
    void FadeOutHide();
    /// Replaces the first line. Once set, it is kept from one opening to the next.
    void changeText(std::string text);

    /// A `FadeOutHide` is under way.
    bool hidingFlg() const { return hiding_; }

protected:
    void InitView(const View& view) override;
    void onClosed() override;
    void onStep() override;

    /// A line that hangs from a fraction of the window's height.
    GUI3DTextBase& addLine(const View& view, std::string name, std::string text, int fontSize, float y) const;
    /// Lists the transition pictures again if it had none.
    void refillPictures();

    std::string headline;
    Handle<GUI3DTextBase> explain0;

private:
    void showNextPicture();

    TransitionImage& transImg_;
    int heldFrames_ = 0;
    bool hiding_ = false;
};

} // namespace grelo
