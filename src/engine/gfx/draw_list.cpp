/*
 * Gathers quads into batches by state while keeping the visible order. The surface is split into
 * tiles that remember the last batch to touch them, and a new quad may join only that batch or a
 * later one. Opaque quads are noted as covers, by which `firstShown` can skip the batches beneath.
 * `reset` must come before the first `add` of a frame, since it sizes the tiles.
 */
#include "engine/gfx/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/texture.h"

namespace grelo {
namespace {

/// Finer tiles find more batches to join but take longer to keep.
constexpr int maxTilesAcross = 160;

/// The pixels that an opaque quad fills whole, or nothing when it may let what lies under it show: a quad of a
/// texture whose every texel is opaque, at full alpha and not recoloured, square to the surface. Its triangles share
/// the diagonal from the first corner to the third.
std::optional<PixelBox> filledWhole(const DrawState& state, const Quad& quad) {
    if (!state.texture || !state.texture->opaque() || state.colorMatrix != DrawState::noMatrix) return std::nullopt;
    if (std::ranges::any_of(quad, [](const Vertex& vertex) { return vertex.color[3] != 255; })) return std::nullopt;
    const Vertex &from = quad[0], &to = quad[2];
    // The corners must run around the box, in either direction. The comparison is exact, so even a
    // slight turn rules the quad out.
    const bool square = from.x != to.x && from.y != to.y &&
                        ((quad[1].x == to.x && quad[1].y == from.y && quad[3].x == from.x && quad[3].y == to.y) ||
                         (quad[1].x == from.x && quad[1].y == to.y && quad[3].x == to.x && quad[3].y == from.y));
    if (!square) return std::nullopt;
    return PixelBox::within(Rect::between(Vec2(from.x, from.y), Vec2(to.x, to.y))).intersection(state.scissor);
}

int nearestPixel(float position) {
    constexpr float limit = 1 << 20;
    // Adding the limit makes the value positive, so the cast rounds down: -2.3 becomes about
    // 1048574.2, then 1048574, then -2. NaN is caught first because it has no integer value.
    return std::isnan(position) ? 0 : static_cast<int>(std::clamp(position, -limit, limit) + limit + 0.5f) - (1 << 20);
}

} // namespace

PixelBox PixelBox::within(const Rect& area) {
    // Equal edges round alike, so neighbouring areas neither share a pixel nor leave a gap. From
    // 0.5 to 2.5 gives pixels 1 and 2.
    return {nearestPixel(area.x), nearestPixel(area.y), nearestPixel(area.xMax()), nearestPixel(area.yMax())};
}

PixelBox PixelBox::intersection(const PixelBox& other) const {
    // Boxes that lie apart may give a negative width or height, so test `empty` before using the
    // result.
    return {std::max(left, other.left), std::max(bottom, other.bottom), std::min(right, other.right),
            std::min(top, other.top)};
}

PixelBox PixelBox::united(const PixelBox& other) const {
    // An empty box is left out, or its corner would stretch the result.
    if (empty()) return other;
    if (other.empty()) return *this;
    return {std::min(left, other.left), std::min(bottom, other.bottom), std::max(right, other.right),
            std::max(top, other.top)};
}

bool PixelBox::contains(const PixelBox& other) const {
    return other.empty() || (left <= other.left && bottom <= other.bottom && right >= other.right && top >= other.top);
}

void DrawList::reset(int width, int height) {
    background.reset();
    used_ = 0;
    matrices_.clear();
    covers_.clear();
    bounds_ = {};
    // A width of 1920 is halved four times to 120, which gives tiles of 16 pixels.
    tileShift_ = 0;
    while (std::max(width, height) >> tileShift_ >= maxTilesAcross) ++tileShift_;
    // One more column holds the partial tile at the edge.
    columns_ = (width >> tileShift_) + 1;
    lastBatch_.assign(static_cast<std::size_t>(columns_) * ((height >> tileShift_) + 1), 0);
}

void DrawList::add(const DrawState& state, const Quad& quad, const PixelBox& covered) {
    const int left = covered.left >> tileShift_;
    // `right` is outside the box, so the last tile is that of the pixel before it.
    const int span = ((covered.right - 1) >> tileShift_) - left + 1;
    const int bottom = covered.bottom >> tileShift_;
    const int top = (covered.top - 1) >> tileShift_;
    const auto tilesOf = [&](int row) { return lastBatch_.data() + row * columns_ + left; };

    // The highest batch on the touched tiles is the first that this quad may join. Joining that
    // batch itself is fine, as quads within a batch keep their order.
    std::uint32_t earliest = 0;
    for (int row = bottom; row <= top; ++row) {
        const std::uint32_t* tiles = tilesOf(row);
        for (int i = 0; i < span; ++i) earliest = tiles[i] > earliest ? tiles[i] : earliest;
    }
    const std::size_t batch = batchFor(state, earliest);
    batches_[batch].quads.push_back(quad);
    bounds_ = bounds_.united(covered);
    if (const std::optional<PixelBox> filled = filledWhole(state, quad)) covers_.push_back({batch, *filled});
    // The chosen batch is never below `earliest`, so a tile's number never falls.
    for (int row = bottom; row <= top; ++row) std::fill_n(tilesOf(row), span, static_cast<std::uint32_t>(batch));
}

std::size_t DrawList::batchFor(const DrawState& state, std::size_t earliest) {
    for (std::size_t i = earliest; i < used_; ++i) {
        if (batches_[i].state == state) return i;
    }
    if (used_ == batches_.size()) batches_.emplace_back();
    batches_[used_].state = state;
    // Clearing keeps the vector's capacity for reuse.
    batches_[used_].quads.clear();
    return used_++;
}

int DrawList::addColorMatrix(const ColorMatrix& matrix) {
    // Equal matrices share a number, so that their draw states compare equal and can share a
    // batch.
    const auto position = std::ranges::find(matrices_, matrix) - matrices_.begin();
    if (position == std::ssize(matrices_)) matrices_.push_back(matrix);
    return static_cast<int>(position);
}

} // namespace grelo
