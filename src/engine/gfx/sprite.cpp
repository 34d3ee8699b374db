/*
 * Draws a picture stretched, cut into nine parts or tiled, and copies a sprite onto another node.
 * Painting mirrors the local bounds, settles the mode and gets one brush; the sliced and tiled
 * modes then pass fractions of area and picture to PatchPainter, which makes one fill of each
 * patch. These fractions run from the lower-left corner, so mirroring only has to change the area.
 */
#include "engine/gfx/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/painter.h"
#include "engine/scene/node.h"

namespace grelo {
namespace {

/// A picture so small that it needs more tiles than this looks the same when stretched.
constexpr float maxTiles = 4096;

/// Where a sprite and its picture are cut along one axis, in fractions of each.
struct Cuts {
    std::array<float, 4> drawn, source;
};

Cuts slice(float drawnLength, float nominalLength, float before, float after) {
    // Borders that do not fit shrink together.
    const float room = std::max(drawnLength, before + after);
    // Drawn 100 long from a nominal 50 with borders of 10, the cuts are 0, 0.1, 0.9, 1 drawn and
    // 0, 0.2, 0.8, 1 in the picture. Drawn only 10 long, room is 20, both inner drawn cuts fall on
    // 0.5 and the middle is skipped as empty.
    return {{0, before / room, 1 - after / room, 1}, {0, before / nominalLength, 1 - after / nominalLength, 1}};
}

/// Paints parts of a picture into parts of an area, both given in fractions from the lower-left corner.
struct PatchPainter {
    Painter& painter;
    Painter::Brush brush;
    Rect area, texels;

    void paint(Vec2 drawnFrom, Vec2 drawnTo, Vec2 sourceFrom, Vec2 sourceTo) const {
        if (drawnTo.x <= drawnFrom.x || drawnTo.y <= drawnFrom.y) return;
        const Vec2 from = area.at(drawnFrom);
        const Vec2 to = area.at(drawnTo);
        // Texel rows count downward, so the height fraction is turned over.
        const Rect source =
            Rect::between(texels.at({sourceFrom.x, 1 - sourceFrom.y}), texels.at({sourceTo.x, 1 - sourceTo.y}));
        painter.fill(brush, {from.x, from.y, to.x - from.x, to.y - from.y}, source);
    }

    void sliced(const Cuts& x, const Cuts& y) const {
        for (std::size_t row = 0; row < 3; ++row) {
            for (std::size_t column = 0; column < 3; ++column) {
                paint({x.drawn[column], y.drawn[row]}, {x.drawn[column + 1], y.drawn[row + 1]},
                      {x.source[column], y.source[row]}, {x.source[column + 1], y.source[row + 1]});
            }
        }
    }

    void tiled(Vec2 tiles) const {
        for (float row = 0; row < tiles.y; ++row) {
            for (float column = 0; column < tiles.x; ++column) {
                const Vec2 corner(column, row);
                // With 2.5 tiles across, the last column is half a tile: drawn from 0.8 to 1, it
                // shows the picture's left half.
                const Vec2 part = glm::min(tiles - corner, Vec2(1));
                paint(corner / tiles, (corner + part) / tiles, {0, 0}, part);
            }
        }
    }
};

} // namespace

void Sprite::paint(Painter& painter) const {
    const Vec2 extent(std::abs(size.x), std::abs(size.y));
    const Vec2 nominal = picture.size();
    // Written as a negation so that NaN lengths return too; the divisions below need positive
    // ones.
    if (!picture || !(extent.x > 0 && extent.y > 0 && nominal.x > 0 && nominal.y > 0)) return;

    // Flipping mirrors around the pivot.
    Rect area = localBounds();
    // The start stays at the picture's left edge: x -5, width 10 becomes x 5, width -10.
    if (flipX) area = {-area.x, area.y, -area.width, area.height};
    if (flipY) area = {area.x, -area.y, area.width, -area.height};

    const Borders& rim = picture.borders();
    const bool sliced = drawMode == DrawMode::Sliced && rim != Borders{};
    // Part tiles count as whole: 64 by 64 still tiles, 65 by 64 is stretched.
    const bool tiled =
        drawMode == DrawMode::Tiled && std::ceil(extent.x / nominal.x) * std::ceil(extent.y / nominal.y) <= maxTiles;
    if (!sliced && !tiled) {
        const Vec2 from = area.at({pictureArea.x, pictureArea.y});
        area = {from.x, from.y, area.width * pictureArea.width, area.height * pictureArea.height};
        if (area.width == 0 || area.height == 0) return;
    }
    const Vec2 spread = sliced || tiled ? nominal : Vec2(std::abs(area.width), std::abs(area.height));
    const Vec2 pixels = painter.pixelsPerUnit();
    const Rect& texels = picture.texels();
    // 256 texels over 2 units of 32 pixels give 4. The less reduced axis decides.
    const float texelsPerPixel = std::min(texels.width / (spread.x * pixels.x), texels.height / (spread.y * pixels.y));
    const Painter::Brush brush = painter.brush(*picture.texture(), color, material, texelsPerPixel);

    if (sliced) {
        PatchPainter{painter, brush, area, texels}.sliced(slice(extent.x, nominal.x, rim.left, rim.right),
                                                          slice(extent.y, nominal.y, rim.bottom, rim.top));
    } else if (tiled) {
        PatchPainter{painter, brush, area, texels}.tiled(extent / nominal);
    } else {
        painter.fill(brush, area, texels);
    }
}

void Sprite::copyTo(Node& copy) const {
    // This constructor keeps the drawn size. A new field of Sprite has to be added below, or
    // copies lose it.
    Sprite& twin = copy.add<Sprite>(picture, size);
    copyAppearanceTo(twin);
    twin.pivot = pivot;
    twin.drawMode = drawMode;
    twin.flipX = flipX;
    twin.flipY = flipY;
    twin.pictureArea = pictureArea;
    twin.material = material;
}

} // namespace grelo
