#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/math.h"
#include "engine/text/glyph_rasterizer.h"

namespace grelo {

class Texture;

/// The glyphs drawn lately, each at the size in pixels that it was drawn at, packed into shared pages.
class GlyphCache {
public:
    struct Glyph {
        const Texture* page = nullptr; ///< none for a glyph without ink
        Rect texels;
        Rect area; ///< in pixels from the pen
    };

    const Glyph& get(const GlyphKey& key);
    /// Starts afresh when zooming has filled too many pages. Call it between frames only.
    void trim();

private:
    struct KeyHash {
        std::size_t operator()(const GlyphKey& key) const;
    };

    Glyph store(const GlyphImage& rendered);

    GlyphRasterizer rasterizer_;
    std::unordered_map<GlyphKey, Glyph, KeyHash> glyphs_;
    std::vector<std::shared_ptr<Texture>> pages_;
    /// The next free place on the last page, which is filled row by row.
    int left_ = 0, top_ = 0, rowHeight_ = 0;
};

} // namespace grelo
