/*
 * Plays sounds through SDL_mixer: effects start on a free channel outside the reserved ones, while
 * a track takes a channel from the reserved group and remembers its number. Audio opens the device
 * once and loads the clips, and each track shares ownership of both, so it can go on after Audio
 * is gone. When no device opens, clips hold no samples and tracks only keep their state.
 */
#include "engine/audio/audio.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/fault.h"
#include "engine/base/log.h"
#include "engine/io/resources.h"

namespace grelo {
namespace {

constexpr int sampleRate = 44100;
constexpr int stereo = 2;
constexpr int bufferSamples = 1024;
/// The first channels are kept for tracks, so that a burst of effects cannot crowd the music out.
constexpr int trackChannels = 4;
constexpr int allChannels = 32;
constexpr int trackGroup = 1;
constexpr int anyChannel = -1;
constexpr int forever = -1;

} // namespace

/// The open mixer. Clips and tracks share it, so it closes after the last of them.
class AudioDevice {
public:
    static std::shared_ptr<AudioDevice> open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
        if (Mix_OpenAudio(sampleRate, MIX_DEFAULT_FORMAT, stereo, bufferSamples) != 0) {
            // SDL counts the starts of a subsystem, so each successful one needs its own quit,
            // here or in the destructor.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        Mix_AllocateChannels(allChannels);
        Mix_ReserveChannels(trackChannels);
        Mix_GroupChannels(0, trackChannels - 1, trackGroup);
        return std::make_shared<AudioDevice>();
    }

    ~AudioDevice() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    /// The channels that were sounding when the game went to the background.
    std::vector<int> suspended;
};

/// A decoded sound; without a device, only the knowledge that it exists.
class AudioClip {
public:
    explicit AudioClip(Mix_Chunk* samples) : samples_(samples, Mix_FreeChunk) {}
    Mix_Chunk* samples() const { return samples_.get(); }

private:
    std::unique_ptr<Mix_Chunk, decltype(&Mix_FreeChunk)> samples_;
};

AudioTrack::AudioTrack(std::shared_ptr<AudioDevice> device, std::shared_ptr<AudioClip> clip)
    : device_(std::move(device)), clip_(std::move(clip)) {}

// Halts the sound first. The members then go in reverse order, the clip before the device, so that
// its samples are freed while the mixer is still open.
AudioTrack::~AudioTrack() {
    stop();
}

void AudioTrack::play(bool looping) {
    if (isPlaying()) return;
    if (state_ == State::Paused && ownsChannel()) {
        Mix_Resume(channel_);
    } else if (device_ && (channel_ = Mix_GroupAvailable(trackGroup)) >= 0) {
        // The volume belongs to the channel and may be left over from another track, so it is set
        // before the sound starts: 0.5 gives 64 of SDL_mixer's 128.
        Mix_Volume(channel_, static_cast<int>(volume_ * MIX_MAX_VOLUME));
        Mix_PlayChannel(channel_, clip_->samples(), looping ? forever : 0);
    }
    state_ = State::Playing;
}

void AudioTrack::pause() {
    if (!isPlaying()) return;
    if (ownsChannel()) Mix_Pause(channel_);
    state_ = State::Paused;
}

void AudioTrack::stop() {
    if (ownsChannel()) Mix_HaltChannel(channel_);
    state_ = State::Stopped;
}

bool AudioTrack::isPlaying() const {
    // With a device, a track that ended by itself or found no free channel reads as not playing,
    // although state_ is still Playing.
    return state_ == State::Playing && (!device_ || ownsChannel());
}

void AudioTrack::setVolume(float volume) {
    // The comparison also turns NaN into 0.
    volume_ = volume > 0 ? std::min(volume, 1.0f) : 0;
    if (ownsChannel()) Mix_Volume(channel_, static_cast<int>(volume_ * MIX_MAX_VOLUME));
}

// A channel whose sound has ended may have gone to another track since.
bool AudioTrack::ownsChannel() const {
    // Mix_Playing counts paused channels too, so a paused track still owns its channel. openTrack
    // loads a new chunk for each track, so the chunk tells apart even two tracks of the same name.
    return channel_ >= 0 && Mix_Playing(channel_) && Mix_GetChunk(channel_) == clip_->samples();
}

Audio::Audio(const Resources& resources, Output output) : resources_(resources) {
    if (output == Output::Silent) return;
    device_ = AudioDevice::open();
    if (!device_) log::info("no sound: {}", SDL_GetError());
}

Audio::~Audio() = default;

bool Audio::playEffect(std::string_view name) {
    auto entry = effects_.find(name);
    // A missing sound is remembered as null too, so its files are looked up only once.
    if (entry == effects_.end()) entry = effects_.emplace(name, load(name)).first;
    if (entry->second && device_) Mix_PlayChannel(anyChannel, entry->second->samples(), 0);
    return entry->second != nullptr;
}

void Audio::stopEffects() {
    for (int channel = trackChannels; device_ && channel < allChannels; ++channel) Mix_HaltChannel(channel);
}

std::unique_ptr<AudioTrack> Audio::openTrack(std::string_view name) {
    std::shared_ptr<AudioClip> clip = load(name);
    return clip ? std::make_unique<AudioTrack>(device_, std::move(clip)) : nullptr;
}

void Audio::setSuspended(bool suspended) {
    if (!device_) return;
    if (!suspended) {
        for (const int channel : std::exchange(device_->suspended, {})) Mix_Resume(channel);
        return;
    }
    for (int channel = 0; channel < allChannels; ++channel) {
        // Channels already paused are left out, so a track that the game paused stays paused on
        // return, and a second call while suspended lists none twice.
        if (!Mix_Playing(channel) || Mix_Paused(channel)) continue;
        Mix_Pause(channel);
        device_->suspended.push_back(channel);
    }
}

std::shared_ptr<AudioClip> Audio::load(std::string_view name) const {
    auto file = resources_.find(std::string(name) + ".ogg");
    if (!file) file = resources_.find(std::string(name) + ".wav");
    if (!file) return nullptr;
    if (!device_) return std::make_shared<AudioClip>(nullptr);
    Mix_Chunk* samples = Mix_LoadWAV(file->c_str());
    if (!samples) reportFault(fmt::format("cannot decode the sound {}: {}", name, SDL_GetError()));
    return samples ? std::make_shared<AudioClip>(samples) : nullptr;
}

} // namespace grelo
