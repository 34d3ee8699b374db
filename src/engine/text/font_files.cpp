/*
 * Looks up each wanted face among Fontconfig's installed fonts by family, weight, slant and width,
 * and copies out its path and its index within the file. A face that is not found comes back with
 * an empty path rather than as an error.
 */
#include "engine/text/font_files.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace grelo {
namespace {

constexpr const char* textFamily = "Noto Sans CJK TC";
constexpr const char* emojiFamily = "Noto Color Emoji";
constexpr const char* symbolsFamily = "DejaVu Sans";

template <class T, class Destroy>
std::unique_ptr<T, Destroy> own(T* object, Destroy destroy) {
    return {object, destroy};
}

FontFile locate(const char* family, bool bold) {
    const auto pattern = own(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    // A family's list also holds its oblique and condensed faces, in no order that can be relied on.
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);
    const auto wanted = own(FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr), FcObjectSetDestroy);
    // Listing returns only fonts that fit the pattern and does not substitute a similar family, so
    // a missing one gives an empty set.
    const auto found = own(FcFontList(nullptr, pattern.get(), wanted.get()), FcFontSetDestroy);

    FcChar8* path = nullptr;
    if (!found || found->nfont == 0 || FcPatternGetString(found->fonts[0], FC_FILE, 0, &path) != FcResultMatch) {
        return {};
    }
    // The path belongs to the font set, which is freed on return, so it is copied here.
    FontFile file{reinterpret_cast<const char*>(path)};
    FcPatternGetInteger(found->fonts[0], FC_INDEX, 0, &file.index);
    return file;
}

} // namespace

std::array<FontFile, 4> installedFontFiles() {
    return {locate(textFamily, false), locate(textFamily, true), locate(emojiFamily, false),
            locate(symbolsFamily, false)};
}

} // namespace grelo
