#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/world.h"

namespace grelo {

class AudioTrack;

/// Plays the game's sound effects and music by name ("tap", "greloOne"). Both carry on across scenes.
class SoundPlayer final : public Service {
public:
    /// The fade with which the scenes change their music: it takes one frame.
    static constexpr float kQuickFade = 0.00001f;

    SoundPlayer();
    ~SoundPlayer() override;

    /// The resource of a sound; empty for an unknown name.
    static std::string resourcePath(std::string_view name);

    /// False when effects are off or there is no such sound.
    bool playSE(std::string_view seName);

    /// Cross-fades to that music, unless it is the current one already. An unknown name gives silence. While music is
    /// off, the choice is remembered for when it is switched on.
    void playBGM(std::string_view bgmName, float fadeTime = kQuickFade, bool loopFlag = true);
    void stopBGM(float fadeTime = 0);
    void pauseBGM();
    /// Goes on after `pauseBGM`.
    void playBGM();

    void setVolumeSE(bool isVolume);
    void setVolumeBGM(bool isVolume);
    bool isVolumeSE() const { return effectsOn_; }
    bool isVolumeBGM() const { return musicOn_; }

    /// The music last asked for; empty after `stopBGM`.
    const std::string& bgmName() const { return bgmName_; }
    /// The tracks of the current music and of the one fading out; null when there is none.
    const AudioTrack* currentTrack() const;
    const AudioTrack* fadingTrack() const;

    void beginFrame() override;

private:
    class BGMPlayer;

    void startCurrent(float fadeTime);

    bool effectsOn_ = true;
    bool musicOn_ = true;
    std::string bgmName_;
    bool bgmLoops_ = true;
    std::unique_ptr<BGMPlayer> current_, fading_;
};

inline SoundPlayer& soundPlayer() {
    return world().service<SoundPlayer>();
}

inline bool playSE(std::string_view name) {
    return soundPlayer().playSE(name);
}

inline void playBGM(std::string_view name, float fadeTime = SoundPlayer::kQuickFade, bool loop = true) {
    soundPlayer().playBGM(name, fadeTime, loop);
}

inline void stopBGM(float fadeTime = 0) {
    soundPlayer().stopBGM(fadeTime);
}

} // namespace grelo
