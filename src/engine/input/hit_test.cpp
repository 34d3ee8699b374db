#include "engine/input/hit_test.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/camera.h"
#include "engine/gfx/scene_walk.h"
#include "engine/input/collider.h"

namespace grelo {
namespace {

struct Hit {
    Collider* collider;
    float depth;
};

bool covers(const Collider& collider, const Placement& placement, Vec2 point) {
    if (placement.clip && (placement.clip->empty() || !placement.clip->contains(point))) return false;
    if (placement.toWorld.determinant() == 0 || std::isnan(placement.toWorld.z)) return false;
    return collider.containsLocal(placement.toWorld.inverse().apply(point));
}

} // namespace

std::vector<Collider*> hitTestAll(const Camera& camera, Vec2 screenPoint) {
    if (!camera.screenRect().contains(screenPoint)) return {};
    const Vec2 point = camera.screenToWorld(screenPoint);
    std::vector<Hit> hits;
    walkActive([&](Component& component, const Placement& placement) {
        if (component.role() != Component::Role::Collider) return;
        auto& collider = static_cast<Collider&>(component);
        const int layer = collider.node().layer;
        if (collider.enabled && layer != untouchableLayer && camera.sees(layer) && covers(collider, placement, point)) {
            hits.push_back({&collider, placement.toWorld.z});
        }
    });

    // At equal depth the later one is drawn on top, so it is touched first.
    std::ranges::reverse(hits);
    std::ranges::stable_sort(hits, {}, &Hit::depth);
    std::vector<Collider*> colliders;
    for (const Hit& hit : hits) colliders.push_back(hit.collider);
    return colliders;
}

Collider* hitTest(Vec2 screenPoint) {
    const std::vector<const Camera*> cameras = activeCameras();
    for (auto camera = cameras.rbegin(); camera != cameras.rend(); ++camera) {
        const std::vector<Collider*> hits = hitTestAll(**camera, screenPoint);
        if (!hits.empty()) return hits.front();
    }
    return nullptr;
}

} // namespace grelo
