#pragma once

#include <string>
#include <string_view>

#include "engine/text/text_layout.h"

namespace grelo {

/// Breaks a text into lines no wider than `width`, each at the loosest place of `lineBreakPlaces` that fits on it, so
/// that a line never parts a phrase, or a word, where a break between phrases, or words, fits. Colour tags stay whole,
/// and the line and paragraph separators end lines as "\n" does.
std::string breakLines(std::string_view text, const TextStyle& style, float width);

namespace CommonFunc {

inline std::string setAutomaticCarrierReturn3D(std::string_view target, int fontSize, float width) {
    return breakLines(target, {.fontSize = fontSize}, width);
}

inline Vec2 getFontBoundSize(std::string_view target, int fontSize) {
    return measureText(target, {.fontSize = fontSize});
}

/// Ends a line after every `count` characters.
std::string setStringNumberAddNextLine(std::string_view source, int count);

} // namespace CommonFunc
} // namespace grelo
