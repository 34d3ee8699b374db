#include "engine/input/touch_map.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/camera.h"
#include "engine/gfx/scene_walk.h"
#include "engine/input/collider.h"

namespace grelo {

TouchMap::TouchMap() : cameras_(activeCameras()) {
    walkActive([this](Component& component, const Placement& placement) {
        if (component.role() != Component::Role::Collider) return;
        auto& collider = static_cast<Collider&>(component);
        if (!collider.enabled || collider.node().layer == untouchableLayer || std::isnan(placement.toWorld.z)) return;
        Rect bounds = placement.toWorld.apply(collider.localBounds());
        if (placement.clip) bounds = bounds.intersection(*placement.clip);
        if (!bounds.empty()) areas_.push_back({&collider, bounds, placement.toWorld});
    });
    // At equal depth the later one is drawn on top, so it is touched first.
    std::ranges::reverse(areas_);
    std::ranges::stable_sort(areas_, {}, [](const Area& area) { return area.toWorld.z; });
}

Collider* TouchMap::front(Vec2 screenPoint) const {
    for (auto camera = cameras_.rbegin(); camera != cameras_.rend(); ++camera) {
        const std::vector<Collider*> hits = under(**camera, screenPoint);
        if (!hits.empty()) return hits.front();
    }
    return nullptr;
}

std::vector<Collider*> TouchMap::under(const Camera& camera, Vec2 screenPoint) const {
    if (!camera.screenRect().contains(screenPoint)) return {};
    const Vec2 point = camera.screenToWorld(screenPoint);
    std::vector<Collider*> hits;
    for (const Area& area : areas_) {
        if (!area.bounds.contains(point) || !camera.sees(area.collider->node().layer)) continue;
        if (area.collider->containsLocal(area.toWorld.inverse().apply(point))) hits.push_back(area.collider);
    }
    return hits;
}

} // namespace grelo
