/*
 * Turns a glyph key into an image with FreeType. Rendering opens the font face on first use, then
 * goes one of two ways: outlines are sized, grown if asked, shifted and filled in white with
 * alpha, while emoji pictures are averaged down or up to size. A glyph that cannot be loaded gives
 * the same empty image as one without ink.
 */
#include "engine/text/glyph_rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>

#include "engine/text/fonts.h"

namespace grelo {
namespace {

/// FreeType counts in 64ths of a pixel.
constexpr int unitsPerStep = 64 / GlyphKey::stepsPerPixel;

/// Thin strokes that fall between pixels would look washed out, so partial coverage is strengthened a little.
std::uint8_t strengthen(unsigned coverage) {
    // No coverage and full coverage stay as they are, and the middle gains most: 128 becomes 128 +
    // 128 * 127 / 640 = 153. The sum never passes 255.
    return static_cast<std::uint8_t>(coverage + coverage * (255 - coverage) / 640);
}

GlyphImage fromCoverage(const FT_BitmapGlyphRec& glyph) {
    const FT_Bitmap& bitmap = glyph.bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0) return {};
    Image image(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
    std::ranges::fill(image.pixels, 255);
    // Source rows lie `pitch` bytes apart, which may be more than the width.
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* row = image.pixel(0, y);
        for (int x = 0; x < image.width; ++x)
            row[x * Image::bytesPerPixel + 3] = strengthen(bitmap.buffer[y * bitmap.pitch + x]);
    }
    return {std::move(image), glyph.left, glyph.top};
}

// Replaces the glyph with its outer border, which when filled covers the glyph and its rim
// together. If that fails, the glyph stays as it was. The radius is in 64ths of a pixel.
void grow(FT_Library library, FT_Glyph& glyph, int radius) {
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(library, &stroker) != 0) return;
    FT_Stroker_Set(stroker, radius, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Glyph_StrokeBorder(&glyph, stroker, false, true);
    FT_Stroker_Done(stroker);
}

GlyphImage renderOutline(FT_Library library, FT_Face face, const GlyphKey& key) {
    FT_Glyph glyph = nullptr;
    // With a resolution of 0 a point equals a pixel, so an em of 66 quarter pixels is passed as
    // 1056, or 16.5 pixels. Embedded bitmaps are refused because growing needs an outline.
    if (FT_Set_Char_Size(face, 0, key.em * unitsPerStep, 0, 0) != 0 ||
        FT_Load_Glyph(face, key.index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0 ||
        FT_Get_Glyph(face->glyph, &glyph) != 0) {
        return {};
    }
    if (key.outline > 0) grow(library, glyph, key.outline * unitsPerStep);
    FT_Vector shift{key.shift * unitsPerStep, 0};
    GlyphImage result;
    // Success frees the outline and puts the bitmap glyph in its place, failure leaves the
    // outline, so the one release below serves both.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, &shift, true) == 0) {
        result = fromCoverage(*reinterpret_cast<FT_BitmapGlyph>(glyph));
    }
    FT_Done_Glyph(glyph);
    return result;
}

/// Averages the premultiplied BGRA pixels of `source` that fall on one pixel of `target`.
void averageInto(Image& target, int x, int y, const FT_Bitmap& source) {
    const auto range = [](int at, int length, unsigned sourceLength) {
        const int first = at * static_cast<int>(sourceLength) / length;
        // Ten source pixels over three give 0 to 3, 3 to 6 and 6 to 10. When enlarging, the
        // minimum of one pixel keeps the range from being empty.
        return std::pair(first, std::max(first + 1, (at + 1) * static_cast<int>(sourceLength) / length));
    };
    const auto [left, right] = range(x, target.width, source.width);
    const auto [top, bottom] = range(y, target.height, source.rows);
    std::array<int, 4> sum{};
    for (int row = top; row < bottom; ++row) {
        for (int i = left * 4; i < right * 4; ++i) sum[i % 4] += source.buffer[row * source.pitch + i];
    }
    if (sum[3] == 0) return;
    std::uint8_t* pixel = target.pixel(x, y);
    // Dividing by the summed alpha undoes the premultiplying, and `2 - i` turns BGR into RGB.
    for (int i = 0; i < 3; ++i) pixel[i] = static_cast<std::uint8_t>(std::min(255, sum[2 - i] * 255 / sum[3]));
    pixel[3] = static_cast<std::uint8_t>(sum[3] / ((right - left) * (bottom - top)));
}

/// The emoji font holds pictures of one size, which are scaled here.
GlyphImage renderEmoji(FT_Face face, const GlyphKey& key) {
    if (face->num_fixed_sizes == 0 || FT_Select_Size(face, 0) != 0 ||
        FT_Load_Glyph(face, key.index, FT_LOAD_COLOR) != 0) {
        return {};
    }
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || bitmap.width == 0 || bitmap.rows == 0) return {};
    // An em of 96 quarter pixels is 24 pixels, so a picture made for 96 is scaled by 0.25.
    const double factor = static_cast<double>(key.em) / GlyphKey::stepsPerPixel / face->size->metrics.y_ppem;
    const auto scaled = [factor](double length) { return static_cast<int>(std::lround(length * factor)); };
    Image image(std::max(1, scaled(bitmap.width)), std::max(1, scaled(bitmap.rows)));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) averageInto(image, x, y, bitmap);
    }
    return {std::move(image), scaled(face->glyph->bitmap_left), scaled(face->glyph->bitmap_top)};
}

} // namespace

GlyphRasterizer::~GlyphRasterizer() {
    // This also closes the faces opened from the library.
    if (library_) FT_Done_FreeType(library_);
}

FT_Face GlyphRasterizer::open(FontFace face) {
    if (!library_ && FT_Init_FreeType(&library_) != 0) return nullptr;
    FT_Face& opened = faces_.at(static_cast<std::size_t>(face));
    const Fonts::File& file = Fonts::installed().file(face);
    // A face that fails to open stays null and is tried again on the next call.
    if (!opened && FT_New_Face(library_, file.path.c_str(), file.index, &opened) != 0) opened = nullptr;
    return opened;
}

GlyphImage GlyphRasterizer::render(const GlyphKey& key) {
    FT_Face face = open(key.face);
    if (!face) return {};
    return key.face == FontFace::Emoji ? renderEmoji(face, key) : renderOutline(library_, face, key);
}

} // namespace grelo
