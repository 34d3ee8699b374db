/*
 * Works out which characters the installed fonts can draw and packs them as JSON ranges.
 * fontCoverage() reads the faces through FreeType into sorted lists, combines them by set
 * operations and wraps the result as an Output. fontStamp() looks at the files' paths, sizes and
 * times alone, so it is the cheap way to notice a change.
 */
#include "bake/font_coverage.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "bake/report.h"
#include "engine/text/font_files.h"

namespace grelo::bake {
namespace {

using CodePoints = std::vector<char32_t>;

/// Every character that the face's Unicode map has a glyph for, in order.
CodePoints charactersOf(FT_Library library, const FontFile& file) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) throw Error("cannot read {}", file.path);
    CodePoints characters;
    // A face without a Unicode map yields an empty list, not an error.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
        FT_UInt glyph = 0;
        // FreeType reports the end of the map by setting the glyph to 0.
        for (FT_ULong code = FT_Get_First_Char(face, &glyph); glyph != 0; code = FT_Get_Next_Char(face, code, &glyph)) {
            characters.push_back(static_cast<char32_t>(code));
        }
    }
    FT_Done_Face(face);
    // The set operations on these lists, and the search for runs in asRanges(), need ascending
    // order.
    std::ranges::sort(characters);
    return characters;
}

CodePoints unite(const CodePoints& a, const CodePoints& b) {
    CodePoints both;
    std::ranges::set_union(a, b, std::back_inserter(both));
    return both;
}

std::string asRanges(const CodePoints& characters) {
    std::string json = "[";
    for (std::size_t first = 0; first < characters.size();) {
        // Stretches the run while the next code is one higher: 65, 66, 67, 97 gives [65,67] and
        // then [97,97].
        std::size_t last = first;
        while (last + 1 < characters.size() && characters[last + 1] == characters[last] + 1) ++last;
        json += fmt::format("{}[{},{}]", first == 0 ? "" : ",", static_cast<std::uint32_t>(characters[first]),
                            static_cast<std::uint32_t>(characters[last]));
        first = last + 1;
    }
    return json + "]\n";
}

} // namespace

Output fontCoverage() {
    const auto [text, bold, emoji, symbols] = installedFontFiles();
    if (text.path.empty()) throw Error("the font Noto Sans CJK TC is missing; install the package fonts-noto-cjk");
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw Error("cannot start FreeType");
    const auto read = [&](const FontFile& file) {
        // A font that is not installed adds no characters; the text face is the one that must
        // exist.
        return file.path.empty() ? CodePoints() : charactersOf(library, file);
    };
    CodePoints drawn = read(text);
    if (!bold.path.empty()) {
        // A bold label draws with the bold face alone, where it is installed.
        CodePoints both;
        std::ranges::set_intersection(drawn, read(bold), std::back_inserter(both));
        drawn = std::move(both);
    }
    // Added after the intersection, so that the bold face does not rule out emoji and symbols.
    drawn = unite(unite(drawn, read(emoji)), read(symbols));
    FT_Done_FreeType(library);
    return Output::ofBytes(kFontCoverageFile, asRanges(drawn));
}

std::string fontStamp() {
    std::string stamp;
    for (const FontFile& file : installedFontFiles()) {
        // With an error code these calls do not throw, so a font that is absent still gets a line
        // in the stamp.
        std::error_code error;
        stamp += fmt::format("{} {} {}\n", file.path, fs::file_size(file.path, error),
                             fs::last_write_time(file.path, error).time_since_epoch().count());
    }
    return stamp;
}

} // namespace grelo::bake
