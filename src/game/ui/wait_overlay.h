#pragma once

#include "engine/scene/component.h"

namespace grelo {

class Sprite;

/// The three things that make the player wait: the turning circle, the load mask and the mask of a background
/// command. Screens switch them through AppManager.
class WaitOverlay final : public Component {
public:
    WaitOverlay();

    void showLoadMask(bool shown, bool blocksTouches);
    /// Fits everything to the design rectangle.
    void layOut();

    /// The circle and its caption, over an unseen sheet that swallows touches.
    Node& loadAndServerObj;
    Node& loadMaskObj;
    Node& parallelRequestMask;
    /// The circle turns.
    bool isLoading = false;

private:
    void onStep() override;

    Node& objBG3D_;
    Node& objBG3DShort_;
    Sprite& loadCircle_;
    Sprite& txtObj_;
};

} // namespace grelo
