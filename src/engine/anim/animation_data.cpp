/*
 * Computes the pose of every part at a given frame. evaluate starts from the rest poses, applies
 * each curve of the clip to one channel, then hands colour and alpha down from parent to child.
 */
#include "engine/anim/animation_data.h"

#include <algorithm>
#include <cmath>

namespace grelo::anim {

namespace {

float eased(Ease ease, float t) {
    constexpr float kOvershoot = 1.70158f;
    const float left = 1 - t;
    switch (ease) {
    case Ease::In: return t * t;
    case Ease::Out: return 1 - left * left;
    case Ease::Smooth: return t * t * (3 - 2 * t);
    // Overshoots and comes back: halfway, at t = 0.5, it gives about 1.09, and at t = 1 exactly 1.
    case Ease::Back: return 1 - left * left * ((kOvershoot + 1) * left - kOvershoot);
    case Ease::Step: return 0;
    default: return t;
    }
}

void combine(Pose& pose, Channel channel, float value) {
    switch (channel) {
    case Channel::X:
    case Channel::Y:
    case Channel::Rotation: pose[channel] += value; break;
    case Channel::Material: pose[channel] = value; break;
    default: pose[channel] *= value;
    }
}

} // namespace

float Curve::valueAt(float frame) const {
    frame -= delay;
    // floor also wraps negative frames: with delay 5 and period 10, frame 3 becomes -2 and then 8.
    if (period > 0) frame -= period * std::floor(frame / period);
    // The first key after the frame. Where two keys share a frame the later one counts, and the
    // division below never meets a zero span.
    const auto next = std::ranges::upper_bound(keys, frame, {}, &Key::frame);
    if (next == keys.begin()) return next->value;
    const Key& previous = *(next - 1);
    if (next == keys.end() || channel == Channel::Material) return previous.value;
    const float progress = (frame - previous.frame) / (next->frame - previous.frame);
    return std::lerp(previous.value, next->value, eased(next->ease, progress));
}

void AnimationData::evaluate(const Clip& clip, float frame, std::vector<Pose>& poses) const {
    poses.clear();
    for (const Part& part : parts) poses.push_back(part.rest);
    for (const Curve& curve : clip.curves) combine(poses[curve.part], curve.channel, curve.valueAt(frame));
    // Parents stand before their children, so a parent's product is complete when a child uses it.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].parent == kNone) continue;
        for (Channel channel : {Channel::Red, Channel::Green, Channel::Blue, Channel::Alpha}) {
            poses[i][channel] *= poses[parts[i].parent][channel];
        }
    }
}

} // namespace grelo::anim
