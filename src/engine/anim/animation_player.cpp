/*
 * Shows a baked animation as a tree of nodes below the player's own. instantiate builds one node
 * for each part, onStep advances the time, and showFrame has the data evaluated and passes the
 * poses on to nodes and sprites. The animation in source_ is only read; state_ holds what belongs
 * to one player, such as its clip, time, tint and pictures, and is what a copy takes over.
 */
#include "engine/anim/animation_player.h"

#include <algorithm>
#include <cmath>

#include "engine/base/fault.h"
#include "engine/gfx/sprite.h"
#include "engine/scene/node.h"

namespace grelo {

namespace {

using anim::Channel;

// At this rate and a target of 60 frames a second, one step covers 1000 * 30 / 60 = 500 animation
// frames.
constexpr float kFastestRate = 1000;

int indexOf(const auto& list, std::string_view name) {
    const auto found = std::ranges::find_if(list, [&](const auto& element) { return element.name == name; });
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

void place(Node& node, const anim::Pose& pose) {
    node.moveTo({pose[Channel::X], pose[Channel::Y]});
    node.scale = {pose[Channel::ScaleX], pose[Channel::ScaleY]};
    node.rotation = pose[Channel::Rotation];
}

/// For each part, whether it ever shows a picture.
std::vector<bool> picturedParts(const anim::AnimationData& data) {
    std::vector<bool> pictured;
    for (const anim::Part& part : data.parts) pictured.push_back(part.rest.material() != anim::kNone);
    for (const anim::Clip& clip : data.clips) {
        for (const anim::Curve& curve : clip.curves) {
            // One curve in any clip is enough: the sprite is made once and must be there when that
            // clip plays.
            if (curve.channel == Channel::Material) pictured[curve.part] = true;
        }
    }
    return pictured;
}

} // namespace

AnimationPlayer& AnimationPlayer::instantiate(AnimationRef animation, Node& parent) {
    require(animation != nullptr, "there is no animation to show");
    auto& player = parent.spawn<AnimationPlayer>(animation->name(), animation);
    player.buildParts();
    player.showFrame();
    return player;
}

AnimationPlayer::AnimationPlayer(AnimationRef animation) : source_(std::move(animation)) {
    state_.materials = source_->pictures;
}

int AnimationPlayer::clipIndex(std::string_view name) const {
    return indexOf(source_->data.clips, name);
}

bool AnimationPlayer::play(int clip, int times, int startFrame) {
    // Checked before any state changes, so a refused call leaves the running clip as it was.
    if (clip < kCurrentClip || clip >= clipCount()) return false;
    if (clip != kCurrentClip) state_.clip = clip;
    state_.playsLeft = std::max(times, kEndless);
    state_.time = static_cast<float>(std::clamp(startFrame, 0, lastFrame()));
    state_.playing = true;
    state_.paused = false;
    showFrame();
    return true;
}

void AnimationPlayer::setRate(float rate) {
    // Zero, negative rates and NaN all fail the comparison and stop the clock; infinity is cut to
    // the fastest rate.
    state_.rate = rate > 0 ? std::min(rate, kFastestRate) : 0;
}

int AnimationPlayer::frame() const {
    // A clip that has ended rests with its time at the full length, past its last frame, hence the
    // cap.
    return std::min(static_cast<int>(state_.time), lastFrame());
}

void AnimationPlayer::setHidden(bool hidden) {
    state_.hidden = hidden;
    showFrame();
}

void AnimationPlayer::setTint(Color tint) {
    state_.tint = tint;
    showFrame();
}

int AnimationPlayer::materialIndex(std::string_view name) const {
    return indexOf(source_->data.materials, name);
}

const std::string& AnimationPlayer::materialName(int slot) const {
    return at(source_->data.materials, slot).name;
}

const Picture& AnimationPlayer::material(int slot) const {
    return at(state_.materials, slot);
}

void AnimationPlayer::setMaterial(int slot, Picture picture) {
    if (slot < 0 || slot >= materialCount()) return;
    state_.materials[slot] = std::move(picture);
    showFrame();
}

void AnimationPlayer::onStep() {
    if (!state_.playing || state_.paused || state_.rate == 0) return;
    const auto length = static_cast<float>(clip().frameCount);
    // Time advances by steps and not by a measured clock: at rate 1 and a target of 60, half a
    // frame each step.
    state_.time += state_.rate * anim::kFramesPerSecond / static_cast<float>(world().targetFrameRate);
    if (state_.time >= length) {
        // An endless clip is never counted down. With two plays left, the first crossing leaves
        // one and wraps; the second ends the clip. A step that spans several lengths counts as one
        // play.
        const bool ended = state_.playsLeft != kEndless && --state_.playsLeft == 0;
        state_.playing = !ended;
        // An ended clip stops exactly at its length, so a key on that frame is reached. Otherwise
        // the excess is kept: 30.4 in a clip of 30 frames goes on at 0.4.
        state_.time = ended ? length : std::fmod(state_.time, length);
    }
    if (!clip().curves.empty()) showFrame();
    // Comes last, when the final frame is shown and the state is settled, so that another clip can
    // be started from here.
    if (!state_.playing) onEnd();
}

// The copy gets the state but no parts; its first showFrame finds them among its own nodes.
void AnimationPlayer::copyTo(Node& copy) const {
    copy.add<AnimationPlayer>(source_).state_ = state_;
}

void AnimationPlayer::buildParts() {
    const std::vector<bool> pictured = picturedParts(source_->data);
    for (const anim::Part& part : source_->data.parts) {
        // The parent comes earlier in the list, so its node already exists.
        Node& partNode = (part.parent == anim::kNone ? node() : *parts_[part.parent].node).addChild(part.name);
        place(partNode, part.rest);
        partNode.position.z = part.z;
        partNode.setActive(!part.hidden);
        PartView view{.node = &partNode};
        // The view is added at the end of the loop, so the size is still the index of this part.
        if (pictured[parts_.size()]) {
            Sprite& sprite = partNode.add<Sprite>();
            sprite.pivot = {part.pivotX, part.pivotY};
            if (part.additive) sprite.material.blend = Blend::Additive;
            view.sprite = &sprite;
        }
        parts_.push_back(view);
    }
    markMovingParts();
}

// Finds by name the nodes that buildParts would have made. A missing node leaves an empty view
// instead of being skipped, because parts_ must keep the same indices as the data's parts.
void AnimationPlayer::findCopiedParts() {
    for (const anim::Part& part : source_->data.parts) {
        const Node* parent = part.parent == anim::kNone ? &node() : parts_[part.parent].node.get();
        Node* partNode = parent ? parent->child(part.name) : nullptr;
        parts_.push_back({partNode, partNode ? partNode->get<Sprite>() : nullptr});
    }
    markMovingParts();
}

void AnimationPlayer::markMovingParts() {
    for (const anim::Clip& clip : source_->data.clips) {
        // Relies on the order of Channel, where position, rotation and scale come before the
        // colours. All clips count, so a part moved by one clip goes back to its rest pose when
        // another plays.
        for (const anim::Curve& curve : clip.curves) parts_[curve.part].moves |= curve.channel <= Channel::ScaleY;
    }
}

void AnimationPlayer::showFrame() {
    if (parts_.empty()) findCopiedParts();
    const anim::AnimationData& data = source_->data;
    data.evaluate(clip(), state_.time, poses_);
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const PartView& view = parts_[i];
        // A part that no curve moves is not placed again, so a position given to it from outside
        // stays.
        if (view.moves && view.node) place(*view.node, poses_[i]);
        if (view.sprite) showPart(*view.sprite, data.parts[i], poses_[i]);
    }
}

void AnimationPlayer::showPart(Sprite& sprite, const anim::Part& part, const anim::Pose& pose) const {
    sprite.visible = !state_.hidden && pose.material() != anim::kNone;
    if (!sprite.visible) return;
    const Picture& picture = state_.materials[pose.material()];
    // The size is set only along with a new picture, so a size changed from outside lasts until
    // then.
    if (sprite.picture != picture) {
        sprite.picture = picture;
        sprite.size = {part.width > 0 ? part.width : picture.width(), part.height > 0 ? part.height : picture.height()};
    }
    // Curves can leave the range, as Back does: 1.09 becomes 1, and negative values and NaN become
    // 0. The tint is applied after this limit.
    const auto level = [&](Channel channel) { return pose[channel] > 0 ? std::min(pose[channel], 1.0f) : 0.0f; };
    sprite.color =
        Color{level(Channel::Red), level(Channel::Green), level(Channel::Blue), level(Channel::Alpha)} * state_.tint;
}

} // namespace grelo
