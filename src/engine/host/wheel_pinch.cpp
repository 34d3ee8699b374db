#include "engine/host/wheel_pinch.h"

#include <algorithm>

#include "engine/host/screen_fit.h"
#include "engine/input/touches.h"

namespace grelo {
namespace {

constexpr float stepsPerNotch = 3;
constexpr float mostStepsWaiting = 12;
/// In points: how far each finger moves in a frame, and how near to and far from the centre it gets.
constexpr float stride = 8, nearest = 30, farthest = 222;
constexpr int firstFinger = 1000;

} // namespace

void WheelPinch::turn(float notches, Vec2 pointer) {
    if (notches * stepsLeft_ < 0) stepsLeft_ = 0;
    stepsLeft_ = std::clamp(stepsLeft_ + notches * stepsPerNotch, -mostStepsWaiting, mostStepsWaiting);
    pointer_ = pointer;
}

void WheelPinch::step(Touches& touches) {
    const int wanted = stepsLeft_ >= 1 ? 1 : stepsLeft_ <= -1 ? -1 : 0;
    const float nextReach = reach_ + static_cast<float>(wanted) * stride;
    if (direction_ == 0) {
        if (wanted == 0 || !touches.all().empty()) return;
        direction_ = wanted;
        reach_ = wanted > 0 ? nearest : farthest;
        // Gestures outside the design rectangle are ignored, so both fingers stay well inside it.
        const Vec2 design = screen().portrait() ? Vec2(designSize.y, designSize.x) : designSize;
        const Vec2 margin = (screen().size - design) * 0.5f + Vec2(farthest + stride, stride);
        centre_ = glm::clamp(pointer_, margin, screen().size - margin);
        for (int side : {-1, 1}) touches.press(firstFinger + side, finger(side));
    } else if (wanted == direction_ && nextReach >= nearest && nextReach <= farthest) {
        reach_ = nextReach;
        stepsLeft_ -= static_cast<float>(wanted);
        for (int side : {-1, 1}) touches.move(firstFinger + side, finger(side));
    } else {
        direction_ = 0;
        for (int side : {-1, 1}) touches.release(firstFinger + side, finger(side));
    }
}

} // namespace grelo
