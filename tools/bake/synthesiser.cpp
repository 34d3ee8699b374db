/*
 * Renders a list of notes into a 16-bit stereo WAV file held in a string. Each note is synthesised
 * in mono, then panned into a mix that has spare room at the end; reverb follows, a looping sound
 * has its tail folded back to the start, and one gain for both sides sets the loudness. That order
 * matters, since folding must include the echoes and the gain must see the finished mix. Noise
 * generators start from a fixed seed, so the same notes give the same samples.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <random>

#include "bake/sound.h"

namespace grelo::bake {

/// A sum of decaying sine waves, with some noise filtered round the pitch.
struct Instrument {
    // `ratio` multiplies the note's frequency. Entries left out of a table row have a gain of 0
    // and are skipped.
    struct Partial {
        double ratio = 0, gain = 0;
        /// Per second.
        double decay = 0;
    };

    std::string_view name;
    /// Seconds to rise, and to die away after the note's end.
    double attack, release;
    std::array<Partial, 5> partials;
    double noise = 0, noiseDecay = 0;
    /// Depth in semitones.
    double vibrato = 0;
};

namespace {

constexpr int kRate = 44100;
constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kTailSeconds = 2.5;

// Rows follow the member order of Instrument. In the strings, the partials at 0.998 and 1.002 beat
// slowly against each other, about 1.8 times a second at 440 Hz.
constexpr Instrument kInstruments[] = {
    {"marimba", 0.002, 0.25, {{{1, 1, 7}, {4, 0.28, 26}, {9.9, 0.05, 70}}}},
    {"bell", 0.002, 0.9, {{{1, 1, 3}, {2, 0.3, 5}, {3, 0.1, 8}, {5.4, 0.06, 16}}}},
    {"harp", 0.004, 0.4, {{{1, 1, 3.2}, {2, 0.45, 5}, {3, 0.22, 8}, {4, 0.1, 12}, {5, 0.05, 16}}}},
    {"piano", 0.004, 0.18, {{{1, 1, 1.6}, {2.002, 0.5, 2.4}, {3.005, 0.2, 3.6}, {4.01, 0.1, 5}, {5.02, 0.04, 7}}}},
    {"bass", 0.008, 0.08, {{{1, 1, 2.4}, {2, 0.5, 4}, {3, 0.16, 7}}}},
    {"flute", 0.035, 0.09, {{{1, 1, 0.5}, {2, 0.2, 0.7}, {3, 0.07, 1}}}, 0.06, 6, 0.13},
    {"horn", 0.025, 0.12, {{{1, 1, 0.7}, {2, 0.6, 0.9}, {3, 0.36, 1.2}, {4, 0.18, 1.6}, {5, 0.08, 2}}}, 0, 0, 0.07},
    {"strings",
     0.25,
     0.45,
     {{{0.998, 0.6, 0}, {1.002, 0.6, 0}, {2.003, 0.28, 0}, {2.996, 0.14, 0}, {4, 0.05, 0}}},
     0,
     0,
     0.05},
    {"whistle", 0.006, 0.025, {{{1, 1, 3}, {2, 0.05, 6}}}},
    {"block", 0.001, 0.05, {{{1, 1, 45}, {2.6, 0.35, 80}}}, 0.3, 120},
    {"drum", 0.002, 0.1, {{{1, 1, 16}, {1.6, 0.3, 28}}}, 0.7, 35},
    {"shaker", 0.006, 0.04, {}, 1, 38},
    {"wind", 0.06, 0.14, {}, 1, 2},
};

using Samples = std::vector<float>;
using Stereo = std::array<Samples, 2>;

std::size_t samplesIn(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

// Pitches are MIDI note numbers, fractions allowed: 69 is 440 Hz and 81, an octave up, is 880.
double hertz(double pitch) {
    return 440 * std::exp2((pitch - 69) / 12);
}

/// White noise through a state-variable band-pass filter.
class BandNoise {
public:
    double next(double centre) {
        // The cap at a seventh of the sample rate, 6300 Hz, keeps the filter's feedback stable.
        const double step = 2 * std::sin(std::numbers::pi * std::min(centre, kRate / 7.0) / kRate);
        const double white = 2.0 * static_cast<double>(random_()) / std::minstd_rand::max() - 1;
        low_ += step * band_;
        band_ += step * (white - low_ - 0.7 * band_);
        // A low centre passes a narrower band and so less power; the division evens out the
        // loudness.
        return band_ / std::sqrt(step);
    }

private:
    std::minstd_rand random_;
    double low_ = 0, band_ = 0;
};

Samples play(const Note& note) {
    constexpr double kVibratoHertz = 5.2;
    const Instrument& instrument = *note.instrument;
    Samples samples(samplesIn(note.length + instrument.release));
    BandNoise noise;
    double phase = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double wobble = instrument.vibrato * std::min(1.0, 3 * t) * std::sin(kTurn * kVibratoHertz * t);
        const double frequency = hertz(std::lerp(note.pitch, note.endPitch, std::min(1.0, t / note.length)) + wobble);
        // Adding up the phase keeps the wave unbroken while the pitch glides. It must not be
        // wrapped at a full turn, because partials with uneven ratios would jump there.
        phase += kTurn * frequency / kRate;
        double value = 0;
        if (instrument.noise > 0)
            value = instrument.noise * std::exp(-instrument.noiseDecay * t) * noise.next(frequency);
        for (const auto& [ratio, gain, decay] : instrument.partials) {
            // Partials at or above half the sample rate would fold back as false tones. The
            // marimba's 9.9 partial drops out above about 2227 Hz.
            if (gain > 0 && frequency * ratio < kRate / 2.0)
                value += gain * std::exp(-decay * t) * std::sin(phase * ratio);
        }
        // Stays at 1 until the note ends and is squared below, so the level is a quarter halfway
        // through the release.
        const double fading = 1 - std::max(0.0, t - note.length) / instrument.release;
        samples[i] = static_cast<float>(value * std::min(1.0, t / instrument.attack) * fading * fading);
    }
    return samples;
}

Stereo mixNotes(const Sound& sound) {
    Stereo mix;
    // A note's release must end within this extra time, as the loop below doesn't check its index.
    mix.fill(Samples(samplesIn(sound.length + kTailSeconds)));
    // Repeated notes are rendered once. Volume, pan and start are applied afterwards, so they
    // aren't part of the key.
    std::map<std::tuple<const Instrument*, double, double, double>, Samples> played;
    for (const Note& note : sound.notes) {
        Samples& samples = played[{note.instrument, note.pitch, note.endPitch, note.length}];
        if (samples.empty()) samples = play(note);
        const std::size_t start = samplesIn(note.start);
        for (int side : {0, 1}) {
            // Constant power: the centre gives each side 0.71, a pan of 0.5 gives 0.5 and 0.87,
            // and a pan of 1 silences the left.
            const auto gain =
                static_cast<float>(note.volume * std::sqrt(0.5 + (side - 0.5) * std::clamp(note.pan, -1.0, 1.0)));
            for (std::size_t i = 0; i < samples.size(); ++i) mix[side][start + i] += samples[i] * gain;
        }
    }
    return mix;
}

/// A small warm room: damped echoes of unrelated lengths. `spread` makes the two ears differ.
void addReverb(Samples& samples, double amount, std::size_t spread) {
    // Each delay line is fed from this copy, so the six don't echo one another.
    const Samples dry = samples;
    for (std::size_t delay : {1031, 1327, 1523, 1871, 2203, 2539}) {
        Samples line(delay + spread);
        float damped = 0;
        for (std::size_t i = 0; i < dry.size(); ++i) {
            // The slot still holds what was written one full line ago, so it has to be read before
            // it is overwritten.
            float& echo = line[i % line.size()];
            samples[i] += echo * static_cast<float>(amount) / 3;
            // Smoothing takes treble from every repeat, and the feedback of 0.74 makes the echoes
            // die away.
            damped += 0.45f * (echo - damped);
            echo = dry[i] + 0.74f * damped;
        }
    }
}

void foldTail(Samples& samples, std::size_t length) {
    // The remainder also handles a tail longer than the loop: in a loop of 1 second, the sample at
    // 2.3 lands at 0.3. `length` must not be 0.
    for (std::size_t i = length; i < samples.size(); ++i) samples[i % length] += samples[i];
    samples.resize(length);
}

/// The gain that brings the loudest moment to the common loudness, without clipping.
double matchingGain(const Stereo& mix, double level) {
    constexpr double kLoudness = 0.15;
    constexpr double kHighestPeak = 0.85;
    // Averages power over about 80 milliseconds, so a brief click counts less than a held note.
    const double smoothing = 1 / (0.08 * kRate);
    double power = 0, loudest = 0, peak = 0;
    for (std::size_t i = 0; i < mix[0].size(); ++i) {
        const double left = mix[0][i], right = mix[1][i];
        power += smoothing * ((left * left + right * right) / 2 - power);
        loudest = std::max(loudest, power);
        peak = std::max({peak, std::abs(left), std::abs(right)});
    }
    if (peak == 0) throw Error("the sound is silent");
    // With a level of 1, an RMS of 0.05 asks for a gain of 3, but a peak of 0.5 allows only 1.7,
    // and the smaller wins.
    return std::min(kLoudness * level / std::sqrt(loudest), kHighestPeak / peak);
}

std::string wavFile(const std::vector<std::int16_t>& frames) {
    constexpr std::uint16_t kPcm = 1, kChannels = 2, kBytesPerFrame = 4, kBits = 16;
    constexpr std::uint32_t kFormatBytes = 16, kHeaderBytes = 36;
    const auto size = static_cast<std::uint32_t>(frames.size() * sizeof frames[0]);
    std::string file;
    // Each number is written at the width of its own type, so changing a constant's type changes
    // the header. Bytes go out in the machine's order, and WAV needs little-endian.
    const auto put = [&](const char* tag, auto... numbers) {
        file += tag;
        (file.append(reinterpret_cast<const char*>(&numbers), sizeof numbers), ...);
    };
    put("RIFF", kHeaderBytes + size);
    put("WAVEfmt ", kFormatBytes, kPcm, kChannels, kRate, kRate * kBytesPerFrame, kBytesPerFrame, kBits);
    put("data", size);
    return file.append(reinterpret_cast<const char*>(frames.data()), size);
}

} // namespace

// The reference points into a static table, so its address may be kept for as long as the program
// runs.
const Instrument& instrumentNamed(std::string_view name) {
    const auto* found = std::ranges::find(kInstruments, name, &Instrument::name);
    if (found == std::end(kInstruments)) throw Error("unknown instrument '{}'", name);
    return *found;
}

std::string Sound::toWav() const {
    constexpr std::size_t kEarSpread = 89;
    constexpr int kInaudible = 4;
    // Checked first because foldTail divides by this count.
    if (samplesIn(length) == 0) throw Error("the sound has no notes");
    Stereo mix = mixNotes(*this);
    for (int side : {0, 1}) {
        addReverb(mix[side], reverb, side * kEarSpread);
        if (loops) foldTail(mix[side], samplesIn(length));
    }
    const double gain = matchingGain(mix, level) * std::numeric_limits<std::int16_t>::max();
    std::vector<std::int16_t> frames;
    for (std::size_t i = 0; i < mix[0].size(); ++i) {
        for (const Samples& side : mix) frames.push_back(static_cast<std::int16_t>(std::lround(side[i] * gain)));
    }
    // Drops near-silent frames from the end, a left and right sample at a time, but keeps at least
    // one frame. Loops are left alone, as their length sets the rhythm.
    while (!loops && frames.size() > 2 && std::abs(frames.back()) + std::abs(frames.end()[-2]) < kInaudible) {
        frames.resize(frames.size() - 2);
    }
    return wavFile(frames);
}

} // namespace grelo::bake
