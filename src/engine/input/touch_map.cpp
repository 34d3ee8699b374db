/*
 * Records the active cameras and the touch areas once, then answers questions about points from
 * that record. `front` and `under` both use `collect`, which turns the screen point into a world
 * point for one camera and tries the areas in sorted order, so the first hit is the nearest.
 */
#include "engine/input/touch_map.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/camera.h"
#include "engine/gfx/scene_walk.h"
#include "engine/input/collider.h"

namespace grelo {

TouchMap::TouchMap() {
    for (const Camera* camera : activeCameras()) eyes_.push_back(eyeOf(*camera));
    walkActive([this](Component& component, const Placement& placement) {
        if (component.role() != Component::Role::Collider) return;
        auto& collider = static_cast<Collider&>(component);
        // A depth that is not a number has no place in an order and would upset the sort below.
        if (!collider.enabled || collider.node().layer == untouchableLayer || std::isnan(placement.toWorld.z)) return;
        Rect bounds = placement.toWorld.apply(collider.localBounds());
        if (placement.clip) bounds = bounds.intersection(*placement.clip);
        if (!bounds.empty()) areas_.push_back({&collider, bounds, placement.toWorld});
    });
    // At equal depth the later one is drawn on top, so it is touched first.
    std::ranges::reverse(areas_);
    // The sort must be stable to keep the reversal: A then B at one depth become B, A and stay so.
    std::ranges::stable_sort(areas_, {}, [](const Area& area) { return area.toWorld.z; });
}

TouchMap::Eye TouchMap::eyeOf(const Camera& camera) {
    const Rect screen = camera.screenRect();
    return {&camera, screen, camera.projection(screen).inverse()};
}

Collider* TouchMap::front(Vec2 screenPoint) const {
    std::vector<Collider*> hits;
    // The cameras are asked from last to first, and one with a hit hides those behind it.
    for (auto eye = eyes_.rbegin(); eye != eyes_.rend() && hits.empty(); ++eye) collect(*eye, screenPoint, 1, hits);
    return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider*> TouchMap::under(const Camera& camera, Vec2 screenPoint) const {
    // A camera that was not active during the walk gets its transform worked out here.
    const auto known = std::ranges::find(eyes_, &camera, &Eye::camera);
    std::vector<Collider*> hits;
    collect(known != eyes_.end() ? *known : eyeOf(camera), screenPoint, areas_.size(), hits);
    return hits;
}

void TouchMap::collect(const Eye& eye, Vec2 screenPoint, std::size_t most, std::vector<Collider*>& hits) const {
    if (!eye.screen.contains(screenPoint)) return;
    const Vec2 point = eye.screenToWorld.apply(screenPoint);
    for (const Area& area : areas_) {
        if (hits.size() >= most) return;
        // The bounds are the quick test and also the only one that knows of clipping; the exact
        // shape is tested after them, in the node's own units.
        if (!area.bounds.contains(point) || !eye.camera->sees(area.collider->node().layer)) continue;
        if (area.collider->containsLocal(area.toWorld.inverse().apply(point))) hits.push_back(area.collider);
    }
}

} // namespace grelo
