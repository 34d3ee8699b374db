#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "game/ui/sound_paths.h"

namespace grelo {

/// A sound that the bake makes, by its name: "tap", "greloOne". Any other name is an error at compile time.
class Sound {
public:
    // Implicit, so that a call site names the sound and nothing else.
    consteval Sound(const char* name) : index_(indexOf(name)) {}

    std::string_view name() const { return kSoundPaths[index_].substr(kSoundPaths[index_].find('/') + 1); }
    /// Its resource: "Sound/se/tap".
    std::string resource() const { return "Sound/" + std::string(kSoundPaths[index_]); }

    bool operator==(const Sound&) const = default;

private:
    static consteval std::size_t indexOf(std::string_view name) {
        for (std::size_t i = 0; i < std::size(kSoundPaths); ++i) {
            if (kSoundPaths[i].substr(kSoundPaths[i].find('/') + 1) == name) return i;
        }
        noSoundIsCalledSo();
    }
    // Never defined: reaching it at compile time is the error that names the fault.
    [[noreturn]] static void noSoundIsCalledSo();

    std::size_t index_;
};

} // namespace grelo
