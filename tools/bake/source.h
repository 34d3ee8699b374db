#pragma once

#include <vector>

#include "bake/files.h"
#include "bake/line.h"
#include "bake/report.h"

namespace grelo::bake {

/// Reads a source file and carries out its `set`, `for`, `define`, `use` and `include` lines.
std::vector<Line> readSource(const fs::path& file, Report& report);

} // namespace grelo::bake
