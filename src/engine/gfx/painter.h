#pragma once

#include <span>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/material.h"

namespace grelo {

class GlyphCache;

/// What a `Drawable` paints with: it places quads, clips them and adds them to the frame's draw list.
class Painter {
public:
    struct Brush {
        DrawState state;
        std::array<std::uint8_t, 4> color;
    };

    Painter(DrawList& list, GlyphCache& glyphs) : list_(list), glyphs_(glyphs) {}

    /// Prepares for one drawable, which may show in the boxes of `region`. They must not overlap.
    void aim(const Transform& toPixels, std::span<const PixelBox> region);

    /// From the drawable's own units to pixels.
    const Transform& toPixels() const { return toPixels_; }
    /// Pixels for one unit along the drawable's own axes.
    Vec2 pixelsPerUnit() const;
    GlyphCache& glyphs() const { return glyphs_; }
    /// Whether anything of an area in the drawable's units can be seen.
    bool reaches(const Rect& area) const;

    Brush brush(const Texture& texture, const Color& color, const Material& material = {}, float texelsPerPixel = 1);
    /// Fills an area in the drawable's units. A negative width or height mirrors.
    void fill(const Brush& brush, const Rect& area, const Rect& texels) { fill(brush, area, texels, toPixels_); }
    void fill(const Brush& brush, const Rect& area, const Rect& texels, const Transform& toPixels);

private:
    DrawList& list_;
    GlyphCache& glyphs_;
    Transform toPixels_;
    std::span<const PixelBox> region_;
};

} // namespace grelo
