#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace grelo {

enum class TextAlignment : std::uint8_t { Left, Center, Right };

/// Everything that decides where the characters of a text stand.
struct TextStyle {
    int fontSize = 40; ///< the em is half of it, in units
    bool bold = false;
    TextAlignment alignment = TextAlignment::Left;
    float lineSpacing = 0.75f; ///< factor on the font's own 1.44 em
    bool richText = true;      ///< obey <color=#rrggbb>, <color=#rrggbbaa> and </color>

    bool operator==(const TextStyle&) const = default;
    float em() const { return fontSize > 0 ? static_cast<float>(fontSize) * 0.5f : 0; }
    float lineHeight() const { return em() * 1.44f * lineSpacing; }
};

/// `Symbols` draws what neither the text nor the emoji face has, such as the replacement character.
enum class FontFace : std::uint8_t { Regular, Bold, Emoji, Symbols };

struct PlacedGlyph {
    FontFace face = FontFace::Regular;
    std::uint32_t index = 0;
    Vec2 pen{};                 ///< on the baseline, from the block's top-left corner, y up
    std::optional<Color> color; ///< from a colour tag
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    Vec2 size{};
};

/// Lines break at "\n" and at the line and paragraph separators only. Bytes that are no UTF-8 show as replacement
/// characters. A character carries at most a few combining marks; the rest are not drawn.
TextLayout layOutText(std::string_view text, const TextStyle& style);

/// The widest line by the number of lines (empty ones too) times the line height; zero for an empty text.
Vec2 measureText(std::string_view text, const TextStyle& style);

/// How much one character widens a line. There is no kerning, so a line is as wide as the sum of these.
float characterAdvance(char32_t character, const TextStyle& style);

} // namespace grelo
