#pragma once

#include <string>
#include <vector>

#include "bake/files.h"
#include "bake/report.h"

namespace grelo::bake {

struct Instrument;
const Instrument& instrumentNamed(std::string_view name);

struct Note {
    const Instrument* instrument = nullptr;
    /// In seconds.
    double start = 0, length = 0;
    /// MIDI note numbers; the pitch glides from the first to the second.
    double pitch = 0, endPitch = 0;
    double volume = 1;
    /// -1 is left and 1 right.
    double pan = 0;
};

struct Sound {
    std::string path;
    std::string place;
    std::vector<Note> notes;
    /// Where the last note or rest ends, in seconds.
    double length = 0;
    /// Loudness relative to the other sounds.
    double level = 1;
    double reverb = 0;
    /// What rings past the end is heard at the start, so that the seam is silent.
    bool loops = false;
    Hash hash = 0;

    std::string toWav() const;
};

std::vector<Sound> readSounds(const fs::path& file, Report& report);

} // namespace grelo::bake
