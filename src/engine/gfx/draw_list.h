#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/math.h"

namespace grelo {

class Texture;

/// Whole pixels from a surface's lower-left corner; `right` and `top` are outside.
struct PixelBox {
    int left = 0, bottom = 0, right = 0, top = 0;

    /// The pixels whose centres lie in `area`.
    static PixelBox within(const Rect& area);

    int width() const { return right - left; }
    int height() const { return top - bottom; }
    bool empty() const { return right <= left || top <= bottom; }
    PixelBox intersection(const PixelBox& other) const;
    /// The smallest box that holds both.
    PixelBox united(const PixelBox& other) const;
    bool contains(const PixelBox& other) const;
    bool operator==(const PixelBox&) const = default;
};

/// A position in pixels, a position in texels and a premultiplied colour.
struct Vertex {
    float x, y, u, v;
    std::array<std::uint8_t, 4> color;
};

using Quad = std::array<Vertex, 4>;

/// Turns a premultiplied texel into another colour: three rows of factors on red, green, blue and alpha.
using ColorMatrix = std::array<float, 12>;

enum class Sampling : std::uint8_t { Point, Bilinear, Mipmapped };

/// What quads must share to be drawn in one call.
struct DrawState {
    static constexpr int noMatrix = -1;

    const Texture* texture = nullptr;
    Sampling sampling = Sampling::Bilinear;
    int colorMatrix = noMatrix;
    PixelBox scissor;

    bool operator==(const DrawState&) const = default;
};

struct Batch {
    DrawState state;
    std::vector<Quad> quads;
};

/// The quads of one frame, from back to front, gathered into few batches: a quad joins an earlier batch of its state
/// whenever nothing in between can overlap it, which leaves the picture the same.
class DrawList {
public:
    struct Background {
        PixelBox box;
        Color color;
    };

    /// Under everything. Clearing is far cheaper than a quad of the same size.
    std::optional<Background> background;

    void reset(int width, int height);
    /// `covered` holds the quad's pixels and lies within the surface.
    void add(const DrawState& state, const Quad& quad, const PixelBox& covered);
    /// The matrix's number for a `DrawState`.
    int addColorMatrix(const ColorMatrix& matrix);

    std::span<const Batch> batches() const { return {batches_.data(), used_}; }
    /// The first batch to draw: those before it lie under an opaque quad, drawn with a texture that `drawn` accepts,
    /// that covers everything in the list.
    template <class Drawn>
    std::size_t firstShown(const Drawn& drawn) const {
        for (auto cover = covers_.rbegin(); cover != covers_.rend(); ++cover) {
            if (cover->area.contains(bounds_) && drawn(*batches_[cover->batch].state.texture)) return cover->batch;
        }
        return 0;
    }
    const ColorMatrix& colorMatrix(int number) const { return matrices_.at(static_cast<std::size_t>(number)); }

private:
    std::size_t batchFor(const DrawState& state, std::size_t earliest);

    /// A quad through which nothing under it shows, and the pixels it fills.
    struct Cover {
        std::size_t batch;
        PixelBox area;
    };

    /// Batches beyond `used_` only keep their memory for the next frame.
    std::vector<Batch> batches_;
    std::size_t used_ = 0;
    std::vector<ColorMatrix> matrices_;
    std::vector<Cover> covers_;
    /// Every pixel that a quad may touch.
    PixelBox bounds_;
    /// For each tile of the surface, the last batch that draws there.
    std::vector<std::uint32_t> lastBatch_;
    int tileShift_ = 0;
    int columns_ = 0;
};

} // namespace grelo
