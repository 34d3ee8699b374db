#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/anim/animation_player.h"

namespace grelo {

/// Holds one animation as a child of its node, and keeps its settings from one loaded animation to the next.
/// While it is empty, and for any track but 0, operations do nothing and queries answer 0.
class AnimControl final : public Component {
public:
    /// A new holder under `parent`, looping the animation at `path`. With an empty path it starts empty.
    static AnimControl& InstantiateAnimation(std::string_view path, Node& parent);

    /// A built-in animation. An empty path changes nothing; a missing animation is logged and empties the holder.
    bool Load(std::string_view path);
    /// A null animation changes nothing.
    bool Load(AnimationRef animation, std::string path = {});
    void DestroyAnimation();
    /// Takes over the other holder's settings and frame. Copying a holder's node does so by itself.
    void CopyControlData(const AnimControl& other);

    /// Null while the holder is empty.
    AnimationPlayer* root() const { return root_.get(); }
    std::string animName() const { return root_ ? root_->source()->name() : ""; }
    const std::string& loadPath() const { return loadPath_; }
    bool ContainsName(std::string_view name) const { return animName().find(name) != std::string::npos; }
    int GetAnimationCount() const { return root_ ? root_->clipCount() : 0; }

    /// An `idxAnimation` of -1 keeps the present one; a `timesPlay` of 0 is endless. It ends a pause.
    void Play(int idxTrack, int idxAnimation, int frameOffset, int timesPlay);
    void LoopPlay(int idxTrack, int idxAnimation, int frameOffset) { Play(idxTrack, idxAnimation, frameOffset, 0); }
    void Pause(int idx = 0) { setPaused(true, idx); }
    void Resume(int idx = 0) { setPaused(false, idx); }
    /// Stays on the frame shown.
    void Stop(int idx = 0);
    void SetRateTime(float rateTime, int idx = 0);
    /// Plays on from that frame, or rests on it during a pause.
    void SetFrame(int frame, int idx = 0);

    /// True also during a pause.
    bool isPlaying() const { return root_ && root_->isPlaying(); }
    bool pause() const { return pause_; }
    int GetFrame(int idx = 0) const { return track(idx) ? root_->frame() : 0; }
    int GetEndFrame(int idx = 0) const { return track(idx) ? root_->lastFrame() : 0; }

    void Show(bool flg);
    bool show() const { return show_; }
    /// These mirror the holder's node, once however often they are called.
    void setHFlip(bool flip);
    void setVFlip(bool flip);
    bool hFlip() const;
    bool vFlip() const;
    /// Destroys the holder's node when the loaded animation ends.
    void setDestroyAtEnd(bool destroy);

    /// Remembers the picture of the material of that name, so that it can be put into any slot later.
    void StockMaterial(const std::string& name);
    void ReplaceMaterial(const std::string& replaceName, int idx);

    /// Hiding stops the play, and showing starts it again.
    bool autoStop = false;
    /// Counts the background loads asked for, so that a slow one can tell that it has been overtaken.
    int loadRequests = 0;

private:
    void copyTo(Node& copy) const override;
    AnimationPlayer* track(int idx) const { return idx == 0 ? root() : nullptr; }
    void setPaused(bool paused, int idx);
    void InitSetting();

    Handle<AnimationPlayer> root_;
    std::string loadPath_;
    std::map<std::string, Picture> stockMat_;
    float commonRateTime_ = 1;
    int playCount_ = 0;
    bool show_ = true;
    bool pause_ = false;
};

} // namespace grelo
