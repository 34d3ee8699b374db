#pragma once

#include <cstdint>

#include "engine/gfx/drawable.h"
#include "engine/gfx/material.h"
#include "engine/gfx/picture.h"

namespace grelo {

enum class DrawMode : std::uint8_t {
    Simple, ///< stretched as a whole
    Sliced, ///< the picture's borders keep their size
    Tiled,  ///< repeated at its nominal size from the lower-left corner
};

/// Draws a picture. Assigning `picture` keeps the size; `show` adopts the new picture's.
class Sprite : public Drawable {
public:
    Sprite() = default;
    explicit Sprite(Picture first) { show(std::move(first)); }
    Sprite(Picture first, Vec2 drawnSize) : picture(std::move(first)), size(drawnSize) {}

    Picture picture;
    Vec2 size{};
    /// The point of the sprite that lies on the node, in fractions from its lower-left corner.
    Vec2 pivot{0.5f, 0.5f};
    DrawMode drawMode = DrawMode::Simple;
    bool flipX = false;
    bool flipY = false;
    /// The part of the sprite that a stretched picture covers, in fractions from its lower-left corner; the rest
    /// stays clear. Sliced and tiled pictures always cover the whole.
    Rect pictureArea{0, 0, 1, 1};
    Material material;

    void show(Picture next) {
        size = next.size();
        picture = std::move(next);
    }

    Rect localBounds() const override { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
    void paint(Painter& painter) const override;

protected:
    void copyTo(Node& copy) const override;
};

} // namespace grelo
