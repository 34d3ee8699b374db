/*
 * Packs rasterized glyphs into texture pages and remembers where each one lies. A glyph is
 * rendered on the spot or, when `live` is set and the caller may wait, by the worker: `get` then
 * returns null until `trim` has stored the finished image. `trim` can also discard every page, so
 * pointers from `get` must not be kept across it.
 */
#include "engine/text/glyph_cache.h"

#include <algorithm>

#include "engine/gfx/texture.h"
#include "engine/scene/worker.h"

namespace grelo {
namespace {

constexpr int pageSide = 1024;
constexpr std::size_t pagesKept = 4;
/// A clear rim around each glyph, so that a turned or stretched one fades out instead of showing its neighbour.
constexpr int rim = 1;

} // namespace

std::size_t GlyphCache::KeyHash::operator()(const GlyphKey& key) const {
    std::size_t hash = key.index;
    hash = hash << 16 | key.em;
    hash = hash << 8 | key.outline;
    hash = hash << 2 | key.shift;
    return hash << 2 | static_cast<std::size_t>(key.face);
}

GlyphCache::GlyphCache() : made_(std::make_shared<Made>()) {}

GlyphCache::~GlyphCache() = default;

const GlyphCache::Glyph* GlyphCache::get(const GlyphKey& key, bool mayWait) {
    if (const auto known = glyphs_.find(key); known != glyphs_.end()) return &known->second;
    if (!live || !mayWait) return &(glyphs_[key] = store(rasterizer_.render(key)));
    // A glyph asked for again while it is being made is not posted twice.
    if (making_.insert(key).second) make(key);
    return nullptr;
}

void GlyphCache::make(const GlyphKey& key) {
    // A rasterizer of its own, so the worker does not share one with the immediate rendering in
    // `get`; the job's shared pointer keeps it alive if the cache goes first.
    if (!workerRasterizer_) workerRasterizer_ = std::make_shared<GlyphRasterizer>();
    worker().post<GlyphImage>([rasterizer = workerRasterizer_, key] { return rasterizer->render(key); },
                              [made = std::weak_ptr(made_), key](GlyphImage image) {
                                  if (const auto into = made.lock()) into->emplace_back(key, std::move(image));
                              });
}

void GlyphCache::trim() {
    if (pages_.size() > pagesKept) {
        glyphs_.clear();
        pages_.clear();
    }
    for (auto& [key, image] : *made_) {
        making_.erase(key);
        // A capture may have made it meanwhile.
        if (!glyphs_.contains(key)) glyphs_[key] = store(image);
    }
    made_->clear();
}

GlyphCache::Glyph GlyphCache::store(const GlyphImage& rendered) {
    const int width = rendered.image.width + 2 * rim;
    const int height = rendered.image.height + 2 * rim;
    if (rendered.image.pixels.empty() || std::max(width, height) > pageSide) return {};

    if (left_ + width > pageSide) {
        left_ = 0;
        top_ += std::exchange(rowHeight_, 0);
    }
    // After `trim` drops the pages, `left_` and `top_` are stale; the test for no pages resets
    // them along with the new page.
    if (pages_.empty() || top_ + height > pageSide) {
        pages_.push_back(std::make_shared<Texture>(pageSide, pageSide));
        left_ = top_ = rowHeight_ = 0;
    }
    pages_.back()->paste({rendered.image, left_ + rim, top_ + rim});

    const Vec2 size(width, height);
    const Vec2 onPage(left_, top_);
    // An image of 10 by 12 with left 1 and top 9 grows to 12 by 14 with its rim, and spans 0 to 12
    // across and -4 to 10 in height.
    const Vec2 fromPen(rendered.left - rim, rendered.top + rim - height);
    left_ += width;
    rowHeight_ = std::max(rowHeight_, height);
    return {pages_.back().get(), Rect::between(onPage, onPage + size), Rect::between(fromPen, fromPen + size)};
}

} // namespace grelo
