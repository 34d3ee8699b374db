#pragma once

#include <string>
#include <string_view>

#include "engine/text/text_layout.h"

namespace grelo {

/// Starts a new line before each character that would make its line wider than `width`, or before the word that it
/// ends, so that a line never splits a word that fits on one. Colour tags stay whole, and the line and paragraph
/// separators end lines as "\n" does.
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
