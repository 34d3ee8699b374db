/*
 * Moves a node up and down with a speed that shrinks by a fixed amount each frame, until it falls
 * below its resting height.
 */
#include "game/core/jump.h"

#include "engine/scene/node.h"

namespace grelo {
namespace {

constexpr float takeOffSpeed = 3;
constexpr float gravity = 0.4f;

} // namespace

Jump::Jump() : saveY_(node().position.y) {}

void Jump::startJump() {
    // A jump started in mid-air begins again from the resting height.
    resetY(false);
    vecY_ = takeOffSpeed;
    jumpNow_ = true;
}

void Jump::updateJump() {
    if (!jumpNow_) return;
    // The speed is added before gravity is taken off, so the climb is 3 + 2.6 + ... + 0.2 = 12.8
    // units in eight frames.
    node().position.y += vecY_;
    if (node().position.y < saveY_) resetY(true);
    vecY_ -= gravity;
}

void Jump::resetY(bool stopJump) {
    node().position.y = saveY_;
    if (stopJump) jumpNow_ = false;
}

} // namespace grelo
