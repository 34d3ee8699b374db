/*
 * Keeps at most two music tracks alive: the current one and the one fading out. Starting other
 * music moves the current track to the fading slot and opens the new one; `beginFrame` then
 * advances both fades and destroys the outgoing track when its fade is over. `bgm_` holds the
 * wished music apart from the tracks, so it survives switching music off and on.
 */
#include "game/ui/sound_player.h"

#include <cmath>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/base/log.h"

namespace grelo {

/// One track and the fade that it is in.
class SoundPlayer::BGMPlayer {
public:
    BGMPlayer(std::unique_ptr<AudioTrack> track, bool loops, float fadeTime) : track_(std::move(track)), loops_(loops) {
        track_->setVolume(fadeTime > 0 ? 0 : 1);
        fade_ = {track_->volume(), 1, fadeTime};
        track_->play(loops_);
    }

    const AudioTrack& track() const { return *track_; }

    void fadeOut(float seconds) {
        // A paused track gets a fade of no length, so the next update ends it. Clearing `paused_`
        // is needed for that, because `update` skips paused tracks.
        if (fade_.to > 0) fade_ = {track_->volume(), 0, paused_ ? 0 : seconds};
        paused_ = false;
    }

    void pause() {
        // A second pause keeps the mark, and a track that had already ended is not marked, so
        // `resume` will not start it again.
        paused_ = paused_ || track_->isPlaying();
        track_->pause();
    }

    void resume() {
        if (std::exchange(paused_, false)) track_->play(loops_);
    }

    /// False once it has faded out.
    bool update(float seconds) {
        if (paused_) return true;
        fade_.elapsed += seconds;
        const bool over = fade_.elapsed >= fade_.duration;
        // Fading out over 2 seconds from full volume, the track is at 0.75 after half a second. A
        // duration of 0 counts as over at once, so it is never divided by.
        track_->setVolume(over ? fade_.to : std::lerp(fade_.from, fade_.to, fade_.elapsed / fade_.duration));
        return !over || fade_.to > 0;
    }

private:
    struct Fade {
        float from = 0, to = 0, duration = 0, elapsed = 0;
    };

    std::unique_ptr<AudioTrack> track_;
    bool loops_;
    bool paused_ = false;
    Fade fade_;
};

SoundPlayer::SoundPlayer() = default;
SoundPlayer::~SoundPlayer() = default;

bool SoundPlayer::playSE(Sound se) {
    ++asked_[std::string(se.name())];
    return effectsOn_ && audio().playEffect(se.resource());
}

void SoundPlayer::playBGM(Sound bgm, float fadeTime, bool loopFlag) {
    // Compares the sound alone: asking for the same music with another fade or loop flag changes
    // nothing. After `stopBGM` the same music does start again.
    if (bgm == bgm_) return;
    stopBGM(fadeTime);
    bgm_ = bgm;
    bgmLoops_ = loopFlag;
    if (musicOn_) startCurrent(fadeTime);
}

void SoundPlayer::stopBGM(float fadeTime) {
    bgm_.reset();
    if (!current_) return;
    // Replaces, and so cuts off, a track that was still fading out.
    fading_ = std::move(current_);
    fading_->fadeOut(fadeTime);
}

void SoundPlayer::pauseBGM() {
    if (current_) current_->pause();
    if (fading_) fading_->pause();
}

void SoundPlayer::playBGM() {
    // The music that fades out comes back only where there is no other.
    if (current_) {
        current_->resume();
    } else if (fading_) {
        fading_->resume();
    }
}

void SoundPlayer::setVolumeSE(bool isVolume) {
    effectsOn_ = isVolume;
    if (!effectsOn_) audio().stopEffects();
}

void SoundPlayer::setVolumeBGM(bool isVolume) {
    musicOn_ = isVolume;
    if (!musicOn_) {
        // `bgm_` and `bgmLoops_` are kept, so switching music on again opens the same track anew
        // at full volume.
        current_.reset();
        fading_.reset();
    } else if (!current_ && bgm_) {
        startCurrent(0);
    }
}

const AudioTrack* SoundPlayer::currentTrack() const {
    return current_ ? &current_->track() : nullptr;
}

const AudioTrack* SoundPlayer::fadingTrack() const {
    return fading_ ? &fading_->track() : nullptr;
}

void SoundPlayer::beginFrame() {
    // The result can be ignored: the current track fades towards 1, for which `update` never
    // answers false.
    if (current_) current_->update(world().deltaTime());
    if (fading_ && !fading_->update(world().deltaTime())) fading_.reset();
}

void SoundPlayer::startCurrent(float fadeTime) {
    const std::string path = bgm_->resource();
    if (std::unique_ptr<AudioTrack> track = audio().openTrack(path)) {
        current_ = std::make_unique<BGMPlayer>(std::move(track), bgmLoops_, fadeTime);
    } else {
        log::warn("BGM {} is not found.", path);
    }
}

} // namespace grelo
