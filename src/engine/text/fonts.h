#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/font_files.h"
#include "engine/text/text_layout.h"

struct hb_font_t;

namespace grelo {

/// The installed fonts that the game writes with. They never change, so all worlds of a process share them.
class Fonts {
public:
    using File = FontFile;

    /// A glyph of a shaped run; lengths are in ems.
    struct Glyph {
        std::uint32_t index = 0;
        Vec2 offset{};
        float advance = 0;
    };

    static const Fonts& installed();

    /// False when Noto Sans CJK TC is missing; texts are then empty.
    bool usable() const { return !file(FontFace::Regular).path.empty(); }
    const File& file(FontFace face) const { return faces_.at(static_cast<std::size_t>(face)).file; }
    /// The text face, or the emoji or the symbols face for what only that one has.
    FontFace faceFor(char32_t character, bool bold) const;
    bool covers(FontFace face, char32_t character) const;
    /// Whether every label draws the character, bold or not, be it with the text face or one it falls back on.
    bool draws(char32_t character) const;
    std::vector<Glyph> shape(std::u32string_view run, FontFace face) const;

private:
    struct Face {
        File file;
        std::shared_ptr<hb_font_t> font;
    };

    Fonts();
    static Face open(File file);
    static std::vector<Glyph> shapeAnew(hb_font_t* font, std::u32string_view run);

    std::array<Face, 4> faces_;
};

} // namespace grelo
