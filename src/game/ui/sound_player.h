#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include "engine/scene/world.h"
#include "game/ui/sound.h"

namespace grelo {

class AudioTrack;

/// Plays the game's sound effects and music. Both carry on across scenes.
class SoundPlayer final : public Service {
public:
    /// The fade with which the scenes change their music: it takes one frame.
    static constexpr float kQuickFade = 0.00001f;

    SoundPlayer();
    ~SoundPlayer() override;

    /// False when effects are off or the sound could not be played.
    bool playSE(Sound se);
    /// How often each effect was asked for by its name, heard or not: one act is to sound once.
    const std::map<std::string, int, std::less<>>& timesAsked() const { return asked_; }

    /// Cross-fades to that music, unless it is the current one already. While music is off, the choice is remembered
    /// for when it is switched on.
    void playBGM(Sound bgm, float fadeTime = kQuickFade, bool loopFlag = true);
    void playBGM(Sound bgm, bool loopFlag) = delete;
    void stopBGM(float fadeTime = 0);
    void pauseBGM();
    /// Goes on after `pauseBGM`: the current music, or without one the music that was fading out.
    void playBGM();

    void setVolumeSE(bool isVolume);
    void setVolumeBGM(bool isVolume);
    bool isVolumeSE() const { return effectsOn_; }
    bool isVolumeBGM() const { return musicOn_; }

    /// The music last asked for; none after `stopBGM`.
    std::optional<Sound> bgm() const { return bgm_; }
    /// The tracks of the current music and of the one fading out; null when there is none.
    const AudioTrack* currentTrack() const;
    const AudioTrack* fadingTrack() const;

    void beginFrame() override;

private:
    class BGMPlayer;

    void startCurrent(float fadeTime);

    std::map<std::string, int, std::less<>> asked_;
    bool effectsOn_ = true;
    bool musicOn_ = true;
    std::optional<Sound> bgm_;
    bool bgmLoops_ = true;
    std::unique_ptr<BGMPlayer> current_, fading_;
};

inline SoundPlayer& soundPlayer() {
    return world().service<SoundPlayer>();
}

inline bool playSE(Sound name) {
    return soundPlayer().playSE(name);
}

inline void playBGM(Sound name, float fadeTime = SoundPlayer::kQuickFade, bool loop = true) {
    soundPlayer().playBGM(name, fadeTime, loop);
}
/// A flag in the place of the fade would loop a track that should play once.
void playBGM(Sound name, bool loop) = delete;

inline void stopBGM(float fadeTime = 0) {
    soundPlayer().stopBGM(fadeTime);
}

} // namespace grelo
