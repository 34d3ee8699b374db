#pragma once

#include <memory>

#include "engine/base/math.h"
#include "engine/gfx/picture.h"

using cairo_t = struct _cairo;

namespace grelo::platform {

/// Corner radii, clockwise from the top left.
struct Corners {
    float topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;

    static Corners all(float radius) { return {radius, radius, radius, radius}; }
};

/// A Cairo surface at the screen's density. It is drawn on in units, from the top left, y down.
class Canvas {
public:
    explicit Canvas(Vec2 size);

    cairo_t* cairo() const { return cairo_.get(); }
    void setColor(Color color);
    /// Adds the outline of a box to the path.
    void addBox(Rect box, Corners corners = {});
    void fillBox(Rect box, Corners corners, Color color);

    Picture toPicture() const;

private:
    Vec2 size_;
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> cairo_;
};

} // namespace grelo::platform
