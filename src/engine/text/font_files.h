#pragma once

#include <array>
#include <string>

namespace grelo {

/// A face in a font file.
struct FontFile {
    std::string path; ///< empty when the face is not installed
    int index = 0;
};

/// Where the faces that texts are drawn with lie, in the order of `FontFace`: the text face, its bold, the emoji face
/// and the symbols face. The bake reads what they cover from these same files.
std::array<FontFile, 4> installedFontFiles();

} // namespace grelo
