/*
 * Wraps one AnimationPlayer, which lives on a child node, and remembers rate, play count,
 * visibility and pause outside it. Load destroys the old player, makes a new one and has
 * InitSetting give it the rate, pause and visibility again. Playback calls such as Play and
 * SetFrame go through track, which gives null for an empty holder or a track other than 0.
 */
#include "game/core/anim_control.h"

#include <cmath>

namespace grelo {

AnimControl& AnimControl::InstantiateAnimation(std::string_view path, Node& parent) {
    auto& holder = parent.spawn<AnimControl>("AnimControl");
    holder.Load(path);
    return holder;
}

bool AnimControl::Load(std::string_view path) {
    if (path.empty()) return false;
    std::string ownPath(path); // `path` may be this holder's own `loadPath`
    DestroyAnimation();
    const AnimationRef animation = animations().load(ownPath);
    return Load(animation, std::move(ownPath));
}

bool AnimControl::Load(AnimationRef animation, std::string path) {
    if (!animation) return false;
    DestroyAnimation();
    root_ = AnimationPlayer::instantiate(std::move(animation), node());
    loadPath_ = std::move(path);
    InitSetting();
    return true;
}

// The settings are left as they are for the next Load; the stocked pictures go with the animation.
void AnimControl::DestroyAnimation() {
    destroy(root_);
    loadPath_.clear();
    stockMat_.clear();
}

void AnimControl::CopyControlData(const AnimControl& other) {
    loadPath_ = other.loadPath_;
    commonRateTime_ = other.commonRateTime_;
    playCount_ = other.playCount_;
    show_ = other.show_;
    pause_ = other.pause_;
    autoStop = other.autoStop;
    SetFrame(other.GetFrame());
    InitSetting();
}

// The copied children have to be there already: the twin adopts the player found among them
// instead of making a second one.
void AnimControl::copyTo(Node& copy) const {
    auto& twin = copy.add<AnimControl>();
    for (const auto& child : copy.children()) {
        if (!twin.root_) twin.root_ = child->get<AnimationPlayer>();
    }
    twin.CopyControlData(*this);
}

void AnimControl::InitSetting() {
    if (!root_) return;
    root_->setRate(commonRateTime_);
    root_->setPaused(pause_);
    root_->node().setActive(show_);
}

void AnimControl::Play(int idxTrack, int idxAnimation, int frameOffset, int timesPlay) {
    if (!track(idxTrack) || !root_->play(idxAnimation, timesPlay, frameOffset)) return;
    // Changed only after the player has accepted the clip; SetFrame passes this count on when it
    // restarts the clip.
    playCount_ = timesPlay;
    pause_ = false;
}

void AnimControl::setPaused(bool paused, int idx) {
    if (!track(idx)) return;
    pause_ = paused;
    root_->setPaused(paused);
}

void AnimControl::Stop(int idx) {
    if (track(idx)) root_->stop();
}

void AnimControl::SetRateTime(float rateTime, int idx) {
    if (!track(idx)) return;
    commonRateTime_ = rateTime;
    root_->setRate(rateTime);
}

void AnimControl::SetFrame(int frame, int idx) {
    if (!track(idx)) return;
    root_->play(AnimationPlayer::kCurrentClip, playCount_, frame);
    // Put back after play, so that a paused holder rests on the new frame instead of running on.
    root_->setPaused(pause_);
}

void AnimControl::Show(bool flg) {
    // Noted even while the holder is empty, so that InitSetting can apply it to the next
    // animation.
    show_ = flg;
    if (!root_) return;
    if (autoStop && flg) SetFrame(GetFrame());
    if (autoStop && !flg) Stop();
    root_->node().setActive(flg);
}

void AnimControl::setHFlip(bool flip) {
    // Takes the size from the scale and the sign from the flag: 1.5 flipped twice is still -1.5.
    node().scale.x = std::copysign(node().scale.x, flip ? -1.0f : 1.0f);
}

void AnimControl::setVFlip(bool flip) {
    node().scale.y = std::copysign(node().scale.y, flip ? -1.0f : 1.0f);
}

bool AnimControl::hFlip() const {
    return std::signbit(node().scale.x);
}

bool AnimControl::vFlip() const {
    return std::signbit(node().scale.y);
}

void AnimControl::setDestroyAtEnd(bool destroy) {
    // The callback belongs to this player, so it has to be set again after another Load.
    if (root_) root_->onEnd = destroy ? Action(bind([this] { node().destroy(); })) : Action();
}

void AnimControl::StockMaterial(const std::string& name) {
    const int slot = root_ ? root_->materialIndex(name) : -1;
    // emplace keeps the first picture stocked under a name, so stocking that name again after
    // ReplaceMaterial does not overwrite it.
    if (slot >= 0) stockMat_.emplace(name, root_->material(slot));
}

void AnimControl::ReplaceMaterial(const std::string& replaceName, int idx) {
    const auto stocked = stockMat_.find(replaceName);
    if (root_ && stocked != stockMat_.end()) root_->setMaterial(idx, stocked->second);
}

} // namespace grelo
