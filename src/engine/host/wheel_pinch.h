#pragma once

#include "engine/base/math.h"

namespace grelo {

class Touches;

/// Plays the mouse wheel as two fingers that part or close around the pointer, over a few frames for each notch.
class WheelPinch {
public:
    /// Positive notches part the fingers.
    void turn(float notches, Vec2 pointer);
    /// Call it before each frame.
    void step(Touches& touches);

private:
    Vec2 finger(int side) const { return centre_ + Vec2(static_cast<float>(side) * reach_, 0); }

    float stepsLeft_ = 0;
    /// 1 while the fingers part, -1 while they close, 0 while they are lifted.
    int direction_ = 0;
    Vec2 pointer_{};
    Vec2 centre_{};
    float reach_ = 0;
};

} // namespace grelo
