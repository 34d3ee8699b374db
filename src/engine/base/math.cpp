/*
 * Builds boxes from their extreme corners and keeps a placement as two axis vectors plus an
 * origin. Products and inverses work on those parts directly, and depth travels beside them by
 * plain addition, untouched by scale or turn.
 */
#include "engine/base/math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace grelo {

Rect Rect::between(Vec2 a, Vec2 b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Rect Rect::intersection(const Rect& other) const {
    const float left = std::max(x, other.x);
    const float bottom = std::max(y, other.y);
    // Boxes that lie apart give a negative difference, which is held at 0, so `overlaps` sees an
    // empty box.
    return {left, bottom, std::max(0.0f, std::min(xMax(), other.xMax()) - left),
            std::max(0.0f, std::min(yMax(), other.yMax()) - bottom)};
}

Rect Rect::united(const Rect& other) const {
    return between(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

Transform Transform::from(Vec3 position, float degrees, Vec2 scale) {
    if (degrees == 0) return {scale.x, 0, 0, scale.y, position.x, position.y, position.z};
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    const float cos = std::cos(radians);
    const float sin = std::sin(radians);
    return {cos * scale.x, sin * scale.x, -sin * scale.y, cos * scale.y, position.x, position.y, position.z};
}

Rect Transform::apply(const Rect& box) const {
    // A turn can make any corner the extreme one, so both diagonals are placed and their boxes
    // joined.
    return Rect::between(apply(box.min()), apply(box.max()))
        .united(Rect::between(apply(Vec2(box.x, box.yMax())), apply(Vec2(box.xMax(), box.y))));
}

Transform Transform::operator*(const Transform& inner) const {
    return {inner.xAxisX * xAxisX + inner.xAxisY * yAxisX,
            inner.xAxisX * xAxisY + inner.xAxisY * yAxisY,
            inner.yAxisX * xAxisX + inner.yAxisY * yAxisX,
            inner.yAxisX * xAxisY + inner.yAxisY * yAxisY,
            x + inner.x * xAxisX + inner.y * yAxisX,
            y + inner.x * xAxisY + inner.y * yAxisY,
            z + inner.z};
}

Transform Transform::inverse() const {
    const float factor = determinant() == 0 ? 0 : 1 / determinant();
    // The origin stays 0 here because the next line uses these axes alone to carry the negated
    // origin back. With scale 2 and origin (6, 0), the axes become 0.5 and the new origin (-3, 0).
    Transform result{yAxisY * factor, -xAxisY * factor, -yAxisX * factor, xAxisX * factor, 0, 0, -z};
    const Vec2 origin = result.apply(Vec2(-x, -y));
    result.x = origin.x;
    result.y = origin.y;
    return result;
}

} // namespace grelo
