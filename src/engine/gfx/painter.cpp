/*
 * Turns areas in a drawable's own units into clipped quads in pixels. `aim` comes first and sets
 * the transform and the visible boxes; `brush` then settles sampling, recoloring and the
 * premultiplied colour, and `fill` adds one quad to the draw list for each box it touches. A brush
 * with a colour matrix refers to an entry in that list, so it belongs to this list alone.
 */
#include "engine/gfx/painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace grelo {
namespace {

/// Bilinear sampling averages two texels each way. Beyond that it would skip some and shimmer.
constexpr float mostTexelsWithoutMipmaps = 2.5f;

// Negative channels and NaN give 0, those above 1 give 255, and 0.5 rounds to 128.
std::uint8_t toByte(float channel) {
    return channel > 0 ? static_cast<std::uint8_t>(std::min(channel, 1.0f) * 255 + 0.5f) : 0;
}

/// Keeps a colour's luminance, turns the rest around the grey axis and scales both.
ColorMatrix hsvMatrix(const Material& material) {
    constexpr std::array luminance{0.299f, 0.587f, 0.114f};
    constexpr std::array quarterTurn{-0.168f, -0.330f, 0.497f, 0.328f, -0.035f, -0.292f, -1.25f, 1.05f, 0.203f};
    const float radians = material.hue * std::numbers::pi_v<float> / 180;
    const float kept = material.saturation * std::cos(radians);
    const float turned = material.saturation * std::sin(radians);
    ColorMatrix matrix{};
    for (std::size_t row = 0; row < 3; ++row) {
        // Each row makes one output channel. Without a turn, saturation 1 and value 1 give the
        // identity, and saturation 0 makes all rows equal, which is grey. The fourth column stays
        // 0, so alpha adds nothing to the colour.
        for (std::size_t column = 0; column < 3; ++column) {
            const float chroma = (row == column ? 1.0f : 0.0f) - luminance[column];
            matrix[row * 4 + column] =
                material.value * (luminance[column] + kept * chroma + turned * quarterTurn[row * 3 + column]);
        }
    }
    return matrix;
}

std::optional<ColorMatrix> colorMatrixOf(const Material& material) {
    const Color& flat = material.maskColor;
    // Only the texel's alpha is weighted, so the picture's own colours vanish and its shape
    // remains.
    if (material.shader == Shader::BetaMask) return ColorMatrix{0, 0, 0, flat.r, 0, 0, 0, flat.g, 0, 0, 0, flat.b};
    const bool neutral = material.hue == 0 && material.saturation == 1 && material.value == 1;
    if (material.shader == Shader::HSV && !neutral) return hsvMatrix(material);
    return std::nullopt;
}

/// With a margin, because the rasteriser rounds on its own.
PixelBox pixelsUnder(const Quad& quad) {
    // The corners are searched for their extremes because a turned or mirrored quad may have any
    // of them leftmost or lowest.
    float left = quad[0].x, right = left, bottom = quad[0].y, top = bottom;
    for (const Vertex& vertex : quad) {
        left = std::min(left, vertex.x);
        right = std::max(right, vertex.x);
        bottom = std::min(bottom, vertex.y);
        top = std::max(top, vertex.y);
    }
    constexpr float margin = 0.25f;
    return PixelBox::within({left - margin, bottom - margin, right - left + 2 * margin, top - bottom + 2 * margin});
}

} // namespace

// The boxes are not copied, so they must stay alive until the drawable has been painted.
void Painter::aim(const Transform& toPixels, std::span<const PixelBox> region) {
    toPixels_ = toPixels;
    region_ = region;
}

Vec2 Painter::pixelsPerUnit() const {
    const Transform& t = toPixels_;
    // These are the lengths of the transformed axes, so turning does not change them: an x axis of
    // (3, 4) gives 5 pixels.
    return {std::sqrt(t.xAxisX * t.xAxisX + t.xAxisY * t.xAxisY), std::sqrt(t.yAxisX * t.yAxisX + t.yAxisY * t.yAxisY)};
}

bool Painter::reaches(const Rect& area) const {
    const PixelBox covered = PixelBox::within(toPixels_.apply(area));
    return std::ranges::any_of(region_, [&](const PixelBox& box) { return !box.intersection(covered).empty(); });
}

Painter::Brush Painter::brush(const Texture& texture, const Color& color, const Material& material,
                              float texelsPerPixel) {
    DrawState state{.texture = &texture};
    if (material.filter == Filter::Point) {
        state.sampling = Sampling::Point;
    } else if (texelsPerPixel > mostTexelsWithoutMipmaps) {
        state.sampling = Sampling::Mipmapped;
    }
    if (const auto matrix = colorMatrixOf(material)) state.colorMatrix = list_.addColorMatrix(*matrix);

    // A premultiplied colour without alpha adds light, so both blend modes share one blend function.
    const float alpha = std::min(color.a, 1.0f);
    // White at alpha 0.5 gives 128 in each colour byte. The covering byte is 128 as well for alpha
    // blending, but 0 for additive, which leaves what lies below at full strength.
    const std::uint8_t covering = material.blend == Blend::Additive ? 0 : toByte(alpha);
    return {state, {toByte(color.r * alpha), toByte(color.g * alpha), toByte(color.b * alpha), covering}};
}

void Painter::fill(const Brush& brush, const Rect& area, const Rect& texels, const Transform& toPixels) {
    const auto vertex = [&](float x, float y, float u, float v) {
        const Vec2 at = toPixels.apply(Vec2(x, y));
        return Vertex{at.x, at.y, u, v, brush.color};
    };
    // Corners run from the bottom left around to the top left. Texel rows count from the top while
    // y grows upwards, so the area's lower edge takes `yMax`.
    const Quad quad{
        vertex(area.x, area.y, texels.x, texels.yMax()), vertex(area.xMax(), area.y, texels.xMax(), texels.yMax()),
        vertex(area.xMax(), area.yMax(), texels.xMax(), texels.y), vertex(area.x, area.yMax(), texels.x, texels.y)};
    const PixelBox covered = pixelsUnder(quad);
    DrawState state = brush.state;
    for (const PixelBox& box : region_) {
        const PixelBox shown = box.intersection(covered);
        if (shown.empty()) continue;
        // The whole quad is added for each box and cut by the scissor, so overlapping boxes would
        // blend their common pixels twice.
        state.scissor = box;
        list_.add(state, quad, shown);
    }
}

} // namespace grelo
