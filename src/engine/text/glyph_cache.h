#pragma once

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>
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

    GlyphCache();
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    /// Null while a glyph is made on the worker, unless the caller may not wait for it.
    const Glyph* get(const GlyphKey& key, bool mayWait = true);
    /// Starts afresh when zooming has filled too many pages, and takes in the glyphs the worker has made. Call it
    /// between frames only.
    void trim();

    /// Whether a glyph not made yet is made on the worker, for a later frame. A list's first frame spent a third of
    /// itself rendering its new glyphs. Captures make them at once.
    bool live = false;
    /// Glyphs that the worker is making.
    std::size_t onTheWay() const { return making_.size(); }

private:
    struct KeyHash {
        std::size_t operator()(const GlyphKey& key) const;
    };

    using Made = std::vector<std::pair<GlyphKey, GlyphImage>>;

    Glyph store(const GlyphImage& rendered);
    void make(const GlyphKey& key);

    GlyphRasterizer rasterizer_;
    /// The worker's own: FreeType's faces may not be shared between threads.
    std::shared_ptr<GlyphRasterizer> workerRasterizer_;
    std::unordered_map<GlyphKey, Glyph, KeyHash> glyphs_;
    std::unordered_set<GlyphKey, KeyHash> making_;
    /// Handed over by the worker, for the next frame to store.
    std::shared_ptr<Made> made_;
    std::vector<std::shared_ptr<Texture>> pages_;
    /// The next free place on the last page, which is filled row by row.
    int left_ = 0, top_ = 0, rowHeight_ = 0;
};

} // namespace grelo
