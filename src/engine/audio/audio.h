#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/world.h"

namespace grelo {

class Resources;
class AudioClip;
class AudioDevice;

/// A piece of music with its own volume. Several may sound at once; destroying one silences it.
class AudioTrack {
public:
    AudioTrack(std::shared_ptr<AudioDevice> device, std::shared_ptr<AudioClip> clip);
    ~AudioTrack();
    AudioTrack(const AudioTrack&) = delete;
    AudioTrack& operator=(const AudioTrack&) = delete;

    /// Starts from the beginning, or goes on after a pause. Does nothing while playing.
    void play(bool looping);
    void pause();
    void stop();
    /// Without a device a track plays until it is paused or stopped.
    bool isPlaying() const;

    /// Clamped to 0..1.
    void setVolume(float volume);
    float volume() const { return volume_; }

private:
    enum class State { Stopped, Playing, Paused };

    bool ownsChannel() const;

    std::shared_ptr<AudioDevice> device_;
    std::shared_ptr<AudioClip> clip_;
    State state_ = State::Stopped;
    int channel_ = -1;
    float volume_ = 1;
};

/// Sound effects and music. Sounds are resources named without their extension (".ogg" or ".wav"): "Sound/se/tap".
/// Without a device everything works the same, in silence.
class Audio final : public Service {
public:
    enum class Output { Device, Silent };

    Audio(const Resources& resources, Output output);
    ~Audio() override;

    /// Plays a sound once, over whatever is playing. False when there is no such sound.
    bool playEffect(std::string_view name);
    void stopEffects();
    /// A stopped track; null when there is no such sound.
    std::unique_ptr<AudioTrack> openTrack(std::string_view name);

    /// Holds and releases all sound while the game is in the background.
    void setSuspended(bool suspended);

private:
    std::shared_ptr<AudioClip> load(std::string_view name) const;

    const Resources& resources_;
    std::shared_ptr<AudioDevice> device_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> effects_;
};

inline Audio& audio() {
    return world().service<Audio>();
}

} // namespace grelo
