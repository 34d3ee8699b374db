/*
 * Drives the node's AnimControl: PlayOnce shows the node and starts one pass, and onStep waits for
 * its end, calls Stop and may start the next in the chain.
 */
#include "game/core/anim_obj_manager.h"

#include "game/core/anim_control.h"

namespace grelo {

AnimObjManager::AnimObjManager() : holder_(node().get<AnimControl>()) {}

void AnimObjManager::PlayOnce() {
    playing_ = true;
    node().setActive(true);
    holder_->Play(0, 0, 0, 1);
}

void AnimObjManager::Stop() {
    playing_ = false;
    // Paused first, so that SetFrame rests on frame 0 instead of playing on from it.
    holder_->Pause();
    holder_->SetFrame(0);
    node().setActive(false);
}

void AnimObjManager::onStep() {
    if (!playing_ || holder_->isPlaying()) return;
    Stop();
    if (nextAnimationObj && nextAnimationFlag) nextAnimationObj->PlayOnce();
}

} // namespace grelo
