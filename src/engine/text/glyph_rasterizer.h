#pragma once

#include <array>
#include <cstdint>

#include "engine/io/image.h"
#include "engine/text/text_layout.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace grelo {

/// One look of one glyph. Lengths are in quarter pixels.
struct GlyphKey {
    static constexpr int stepsPerPixel = 4;

    std::uint32_t index = 0;
    std::uint16_t em = 0;
    std::uint8_t outline = 0; ///< grows the shape all round
    std::uint8_t shift = 0;   ///< how far right of a whole pixel the pen stands
    FontFace face = FontFace::Regular;

    bool operator==(const GlyphKey&) const = default;
};

/// White with coverage as alpha, or an emoji's own colours.
struct GlyphImage {
    Image image;
    int left = 0, top = 0; ///< of the image, from the pen, y up
};

class GlyphRasterizer {
public:
    GlyphRasterizer() = default;
    ~GlyphRasterizer();
    GlyphRasterizer(const GlyphRasterizer&) = delete;
    GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

    /// An empty image for a glyph without ink.
    GlyphImage render(const GlyphKey& key);

private:
    FT_FaceRec_* open(FontFace face);

    FT_LibraryRec_* library_ = nullptr;
    std::array<FT_FaceRec_*, 4> faces_{};
};

} // namespace grelo
