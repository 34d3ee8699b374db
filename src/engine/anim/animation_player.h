#pragma once

#include <string_view>
#include <vector>

#include "engine/anim/animations.h"
#include "engine/base/callback.h"
#include "engine/base/handle.h"
#include "engine/scene/component.h"

namespace grelo {

class Sprite;

/// Shows an animation as a tree of named child nodes and plays one of its clips at a time. It starts by looping the
/// first, and advances only while its node is active.
///
/// It moves only the parts that some clip animates: the others may be moved, copied or re-parented freely. Any part's
/// node may be switched on and off.
class AnimationPlayer final : public Component {
public:
    static constexpr int kCurrentClip = -1;
    static constexpr int kEndless = 0;

    /// A new child of `parent`, named like the animation. A Fault when `animation` is null.
    static AnimationPlayer& instantiate(AnimationRef animation, Node& parent);

    /// A player without part nodes; use `instantiate`.
    explicit AnimationPlayer(AnimationRef animation);

    const AnimationRef& source() const { return source_; }
    int clipCount() const { return static_cast<int>(source_->data.clips.size()); }
    /// -1 when there is no such clip.
    int clipIndex(std::string_view name) const;
    int currentClip() const { return state_.clip; }

    /// Shows `startFrame` at once and clears a pause. Returns false, and changes nothing, for an unknown clip.
    bool play(int clip = kCurrentClip, int times = kEndless, int startFrame = 0);
    /// Stays on the frame shown.
    void stop() { state_.playing = false; }
    void setPaused(bool paused) { state_.paused = paused; }
    /// True also while paused.
    bool isPlaying() const { return state_.playing; }
    /// 1 is the authored speed and 0 rests on the frame.
    void setRate(float rate);

    /// Frames count from 0 to `lastFrame`.
    int frame() const;
    int lastFrame() const { return clip().frameCount - 1; }

    /// Called when the last of a limited number of plays has ended.
    Callback<> onEnd;

    /// Stops the drawing but not the play.
    void setHidden(bool hidden);
    /// Multiplies the colour of every part.
    void setTint(Color tint);

    // The material table: the pictures that the parts show. Changes affect this player alone.
    int materialCount() const { return static_cast<int>(state_.materials.size()); }
    /// -1 when there is no such material.
    int materialIndex(std::string_view name) const;
    const std::string& materialName(int slot) const;
    const Picture& material(int slot) const;
    /// Does nothing for a slot outside the table. A part with no size of its own takes the new picture's.
    void setMaterial(int slot, Picture picture);

private:
    struct State {
        int clip = 0;
        int playsLeft = kEndless;
        float time = 0;
        float rate = 1;
        bool playing = true;
        bool paused = false;
        bool hidden = false;
        Color tint;
        std::vector<Picture> materials;
    };
    struct PartView {
        Handle<Node> node;
        Handle<Sprite> sprite;
        bool moves = false;
    };

    void onStep() override;
    void copyTo(Node& copy) const override;

    const anim::Clip& clip() const { return source_->data.clips[state_.clip]; }
    void buildParts();
    void findCopiedParts();
    void markMovingParts();
    void showFrame();
    void showPart(Sprite& sprite, const anim::Part& part, const anim::Pose& pose) const;

    AnimationRef source_;
    State state_;
    std::vector<PartView> parts_;
    std::vector<anim::Pose> poses_;
};

} // namespace grelo
