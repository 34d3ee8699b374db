#pragma once

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace grelo {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;

/// A point of a box: three rows from the top, three columns from the left.
enum class Anchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// The anchor as fractions of a box, from its lower left corner. A value outside the nine counts as the lower right.
inline Vec2 fractionOf(Anchor anchor) {
    const int value = static_cast<int>(anchor);
    const bool known = value >= static_cast<int>(Anchor::UpperLeft) && value <= static_cast<int>(Anchor::LowerRight);
    const int row = known ? value / 3 : 2;
    const int column = known ? value % 3 : 2;
    return {0.5f * static_cast<float>(column), 1.0f - 0.5f * static_cast<float>(row)};
}

/// An upright box; (x, y) is its lower left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect between(Vec2 a, Vec2 b);
    static Rect around(Vec2 centre, Vec2 size) { return between(centre - size * 0.5f, centre + size * 0.5f); }

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {xMax(), yMax()}; }
    Vec2 size() const { return {width, height}; }
    Vec2 centre() const { return at({0.5f, 0.5f}); }
    Vec2 at(Vec2 fraction) const { return {x + fraction.x * width, y + fraction.y * height}; }
    bool empty() const { return width <= 0 || height <= 0; }

    /// The edges count as inside.
    bool contains(Vec2 point) const { return point.x >= x && point.x <= xMax() && point.y >= y && point.y <= yMax(); }
    bool overlaps(const Rect& other) const { return !intersection(other).empty(); }
    Rect intersection(const Rect& other) const;
    Rect united(const Rect& other) const;

    bool operator==(const Rect&) const = default;
};

/// Red, green, blue and opacity from 0 to 1, not premultiplied.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color fromHex(std::uint32_t rgb, float alpha = 1) {
        const auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFF) / 255.0f; };
        return {channel(16), channel(8), channel(0), alpha};
    }

    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& tint) const { return {r * tint.r, g * tint.g, b * tint.b, a * tint.a}; }
    bool operator==(const Color&) const = default;
};

/// A placement in the plane, with a depth beside it: the point (x, y) goes to origin + x * xAxis + y * yAxis.
/// Plain floats, because the renderer applies thousands of these a frame.
struct Transform {
    float xAxisX = 1, xAxisY = 0, yAxisX = 0, yAxisY = 1;
    float x = 0, y = 0, z = 0;

    /// Scales, then turns anticlockwise, then moves.
    static Transform from(Vec3 position, float degrees, Vec2 scale);

    Vec2 apply(Vec2 point) const {
        return {x + point.x * xAxisX + point.y * yAxisX, y + point.x * xAxisY + point.y * yAxisY};
    }

    /// The smallest upright box around the placed box.
    Rect apply(const Rect& box) const;

    /// `inner` first, then this.
    Transform operator*(const Transform& inner) const;

    /// Under a scale of zero every point comes back as the origin.
    Transform inverse() const;
    float determinant() const { return xAxisX * yAxisY - yAxisX * xAxisY; }
};

} // namespace grelo
