/*
 * Gives a touch area its shape: the polygon if it has corners, else the box, else what the node's
 * `Drawable` covers. For a polygon the bounds are only the box around it, so `containsLocal` tests
 * the corners themselves.
 */
#include "engine/input/collider.h"

#include "engine/gfx/drawable.h"
#include "engine/scene/node.h"

namespace grelo {
namespace {

// Counts the edges to the right of the point; an odd number means inside. There must be at least
// one corner.
bool polygonContains(const std::vector<Vec2>& corners, Vec2 point) {
    bool inside = false;
    Vec2 from = corners.back();
    for (const Vec2& to : corners) {
        // Level edges never span, so the division below cannot be by zero, and a corner shared by
        // two edges is not counted twice.
        const bool spans = (from.y > point.y) != (to.y > point.y);
        if (spans && point.x < from.x + (to.x - from.x) * (point.y - from.y) / (to.y - from.y)) inside = !inside;
        from = to;
    }
    return inside;
}

} // namespace

Rect Collider::localBounds() const {
    if (!polygon.empty()) {
        Vec2 low = polygon.front(), high = low;
        for (const Vec2& corner : polygon) {
            low = glm::min(low, corner);
            high = glm::max(high, corner);
        }
        return Rect::between(low, high);
    }
    if (box != Rect{}) return box;
    const auto* drawable = node().get<Drawable>();
    if (!drawable) return {};
    const Rect drawn = drawable->localBounds();
    return Rect::between(drawn.min(), drawn.max());
}

Rect Collider::bounds() const {
    return node().worldTransform().apply(localBounds());
}

bool Collider::containsLocal(Vec2 point) const {
    if (!polygon.empty()) return polygonContains(polygon, point);
    const Rect area = localBounds();
    return !area.empty() && area.contains(point);
}

void Collider::copyTo(Node& copy) const {
    Collider& twin = copy.add<Collider>(box);
    twin.polygon = polygon;
    twin.enabled = enabled;
}

} // namespace grelo
