#pragma once

#include <span>
#include <vector>

#include "engine/gfx/draw_list.h"
#include "engine/gfx/draw_order.h"
#include "engine/text/glyph_cache.h"

namespace grelo {

class Camera;
class Painter;

/// Turns the scene tree into a draw list: all of drawing that happens on the CPU.
class FrameBuilder {
public:
    /// What the cameras see, on a surface of that many pixels whose `screenArea` stands for the screen. A `live` frame
    /// leaves out the labels whose glyphs are not made yet, and has the worker make them.
    const DrawList& build(std::span<const Camera* const> cameras, int width, int height, const PixelBox& screenArea,
                          bool live = false);
    /// Glyphs that the worker is making.
    std::size_t glyphsOnTheWay() const { return glyphs_.onTheWay(); }

private:
    /// One camera's view.
    struct View {
        const Camera& camera;
        Transform toPixels;
        PixelBox box;
    };

    void paint(const View& view, Painter& painter);
    void findRegion(const DrawOrder::Item& item, const View& view);

    DrawOrder order_;
    DrawList list_;
    GlyphCache glyphs_;
    std::vector<PixelBox> region_;
};

} // namespace grelo
