#pragma once

#include <string>

#include "bake/content_folder.h"

namespace grelo::bake {

/// Where the server finds which characters the game's fonts draw.
constexpr const char* kFontCoverageFile = "fonts/coverage.json";

/// The characters that every label can draw, read from the font files that the game itself opens, as
/// `[[first, last], ...]` in order: those of the text face that its bold also has, and those of the emoji and the
/// symbols faces, which any label falls back on.
Output fontCoverage();
/// Changes when a font file that the coverage is read from does.
std::string fontStamp();

} // namespace grelo::bake
