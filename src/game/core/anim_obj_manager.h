#pragma once

#include "engine/scene/component.h"

namespace grelo {

class AnimControl;

/// Plays the animation of its node's holder once and then hides the node, ready for the next time.
class AnimObjManager final : public Component {
public:
    /// The node must hold an AnimControl already.
    AnimObjManager();

    /// Shows the node and starts from the first frame.
    void PlayOnce();
    void Stop();

    /// With `nextAnimationFlag`, this one plays when the animation has ended by itself.
    Handle<AnimObjManager> nextAnimationObj;
    bool nextAnimationFlag = false;

private:
    void onStep() override;

    Handle<AnimControl> holder_;
    bool playing_ = false;
};

using MultipleAnimation = AnimObjManager;

} // namespace grelo
