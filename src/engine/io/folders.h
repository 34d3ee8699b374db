#pragma once

#include <filesystem>

#include "engine/scene/world.h"

namespace grelo {

/// Where the game keeps its files. Creating it makes the data and cache folders, for their owner only, or throws
/// Fault. Paths are absolute and have no trailing "/".
class Folders final : public Service {
public:
    /// Everything goes below `root`; when that is empty, to the user's XDG folders.
    explicit Folders(const std::filesystem::path& root);

    /// Settings, master data and downloads.
    const std::filesystem::path& data() const { return data_; }
    /// The game's own scratch folder, which it may empty at any time.
    const std::filesystem::path& cache() const { return cache_; }
    /// The user's pictures; it may not exist yet.
    const std::filesystem::path& pictures() const { return pictures_; }

private:
    std::filesystem::path data_;
    std::filesystem::path cache_;
    std::filesystem::path pictures_;
};

inline Folders& folders() {
    return world().service<Folders>();
}

} // namespace grelo
