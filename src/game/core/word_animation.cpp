/*
 * Steps a node's scale once a frame by an offset that runs to and fro around a base, then hides
 * the node. updateScale draws the offset left by the frame before, and swing or pulse picks the
 * direction for the next. A swing crosses the base, while a pulse keeps to one side and rests on
 * the base between strokes.
 */
#include "game/core/word_animation.h"

#include <cmath>

#include "engine/scene/node.h"

namespace grelo {
namespace {

constexpr float percent = 0.01f;
constexpr float stepSize = 3.75f;
constexpr float reach = 15;
constexpr int swings = 4;
constexpr int pulses = 3;
constexpr int restFrames = 3;

} // namespace

void WordAnimation::setSaveY(float x, float y, Kind kind) {
    base_ = {x, y};
    kind_ = kind;
    direction_ = kind == Kind::SwingUp || kind == Kind::PulseUp ? 1 : -1;
    restedFrames_ = restFrames;
}

void WordAnimation::startScale() {
    offset_ = 0;
    node().scale = base_ * percent;
    scaling_ = true;
}

bool WordAnimation::finish() const {
    return !scaling_ && hiddenFrames_ > restFrames;
}

void WordAnimation::updateScale() {
    if (!scaling_) {
        node().setActive(false);
        ++hiddenFrames_;
        return;
    }
    node().scale = (base_ + offset_) * percent;
    const bool swinging = kind_ == Kind::SwingUp || kind_ == Kind::SwingDown;
    if (switchCount_ >= (swinging ? swings : pulses)) scaling_ = false;

    if (swinging) {
        swing();
    } else {
        pulse(kind_ == Kind::PulseUp ? 1 : -1);
    }
    offset_ = direction_ == 0 ? 0 : offset_ + static_cast<float>(direction_) * stepSize;
}

void WordAnimation::swing() {
    if (std::abs(offset_) <= reach) return;
    direction_ = offset_ > 0 ? -1 : 1;
    ++switchCount_;
}

// With steps of 3.75 the distance reaches 15, turns only at 18.75 and comes back to 0. There it
// rests until restedFrames_ is 3; setSaveY starts it at 3, so the first pulse leaves at once.
void WordAnimation::pulse(int outwards) {
    const float distance = offset_ * static_cast<float>(outwards);
    if (distance > reach) {
        direction_ = -outwards;
    } else if (distance <= 0 && restedFrames_ >= restFrames) {
        direction_ = outwards;
        restedFrames_ = 0;
        ++switchCount_;
    } else if (distance <= 0) {
        direction_ = 0;
        ++restedFrames_;
    }
}

} // namespace grelo
