/*
 * Reads sounds from a source file, line by line, into lists of timed notes. `SoundReader` keeps
 * the current sound, the current voice and the time reached in it, so the order of lines matters:
 * a `sound` line, then a `voice` line, then the `notes` it plays. `readSounds` feeds it lines that
 * `readSource` has already expanded.
 */
#include <algorithm>
#include <span>

#include "bake/sound.h"
#include "bake/source.h"

namespace grelo::bake {

namespace {

/// "C4" is 60; "F#4" and "Bb3" have accidentals.
double pitchNamed(std::string_view name) {
    // A letter's position is its distance from C in semitones, with dots for the black keys: D is
    // 2, F is 5 and B is 11.
    constexpr std::string_view kScale = "C.D.EF.G.A.B";
    if (name.size() < 2 || name[0] == '.' || kScale.find(name[0]) == std::string_view::npos) {
        throw Error("'{}' is not a note", name);
    }
    const int accidental = (name[1] == '#') - (name[1] == 'b');
    const double octave = parseNumber(name.substr(accidental == 0 ? 1 : 2));
    // "Bb3" gives 12 * 4 + 11 - 1 = 58.
    return 12 * (octave + 1) + static_cast<double>(kScale.find(name[0])) + accidental;
}

class SoundReader {
public:
    void read(const Line& line) {
        if (line.command() == "sound") {
            begin(line);
        } else if (sounds.empty()) {
            throw Error("a 'sound' line must come first");
        } else if (line.command() == "voice") {
            beginVoice(line);
        } else if (line.command() == "notes") {
            for (const Word& word : std::span(line.words).subspan(1)) addStep(word.text);
        } else {
            throw Error("unknown command '{}'", line.command());
        }
        // Each word is hashed together with the hash so far, so their order counts. A line that
        // threw does not get here.
        for (const Word& word : line.words) sounds.back().hash = hashOf(std::to_string(sounds.back().hash) + word.text);
    }

    std::vector<Sound> sounds;

private:
    void begin(const Line& line) {
        const Options options(line, 2, "tempo level reverb loop");
        const double tempo = options.number("tempo", 60);
        if (tempo <= 0) throw Error("the tempo must be positive");
        Sound sound;
        sound.path = "Sound/" + line.word(1, "the path");
        sound.place = line.place;
        sound.level = options.number("level", 1);
        sound.reverb = options.number("reverb", 0.12);
        sound.loops = options.has("loop");
        sounds.push_back(std::move(sound));
        beatSeconds_ = 60 / tempo;
        // Clears the instrument too, so each sound needs a `voice` line of its own.
        next_ = {};
    }

    void beginVoice(const Line& line) {
        const Options options(line, 2, "volume pan transpose");
        // The start goes back to 0, so the voices of a sound play together. A note lasts one beat
        // until a step says otherwise.
        next_ = {.instrument = &instrumentNamed(line.word(1, "the instrument")),
                 .length = beatSeconds_,
                 .volume = options.number("volume", 1),
                 .pan = options.number("pan", 0)};
        transpose_ = options.number("transpose", 0);
    }

    // At a tempo of 120 a beat is 0.5 s, so "C4+E4:2" adds two notes with the same start, each 1 s
    // long, and moves the voice on by 1 s. A rest, "r", only moves it on.
    void addStep(const std::string& step) {
        if (!next_.instrument) throw Error("a 'voice' line must come before its notes");
        if (step == "|") return;
        const std::vector<std::string> chordAndBeats = split(step, ':');
        // The length stays in `next_`, so the steps after this one keep it until another is given.
        if (chordAndBeats.size() > 1) next_.length = parseNumber(chordAndBeats[1]) * beatSeconds_;
        if (next_.length <= 0) throw Error("'{}' has no length", step);
        if (chordAndBeats[0] != "r") {
            for (const std::string& tone : split(chordAndBeats[0], '+')) {
                // Without a '>' the front and back are the same tone, and the pitch stays level.
                const std::vector<std::string> glide = split(tone, '>');
                next_.pitch = pitchNamed(glide.front()) + transpose_;
                next_.endPitch = pitchNamed(glide.back()) + transpose_;
                sounds.back().notes.push_back(next_);
            }
        }
        next_.start += next_.length;
        // Voices can differ in length; the longest one decides.
        sounds.back().length = std::max(sounds.back().length, next_.start);
    }

    double beatSeconds_ = 1;
    double transpose_ = 0;
    Note next_;
};

} // namespace

std::vector<Sound> readSounds(const fs::path& file, Report& report) {
    SoundReader reader;
    // Each line is attempted by itself, so a bad one is reported and the reading goes on.
    for (const Line& line : readSource(file, report)) report.attempt(line.place, [&] { reader.read(line); });
    return std::move(reader.sounds);
}

} // namespace grelo::bake
