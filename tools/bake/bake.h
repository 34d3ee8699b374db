#pragma once

#include "bake/files.h"
#include "bake/report.h"

namespace grelo::bake {

struct Workshop {
    fs::path assets;
    fs::path content;
    fs::path cache;
    /// Identifies the bake program: another one makes everything anew.
    Hash version = 0;
};

/// Brings the content folder up to date with the sources. Returns how many files it wrote.
std::size_t bakeContent(const Workshop& workshop, Report& report);

} // namespace grelo::bake
