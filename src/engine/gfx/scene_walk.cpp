/*
 * Works out a node's transform and clip from its parent's, and gathers the enabled cameras of the
 * scene and the persistent tree in drawing order.
 */
#include "engine/gfx/scene_walk.h"

#include <algorithm>

#include "engine/gfx/camera.h"
#include "engine/gfx/mask.h"

namespace grelo {
namespace {

void findCameras(const Node& node, std::vector<const Camera*>& cameras) {
    // An inactive node hides the cameras below it too.
    if (!node.activeSelf()) return;
    for (const auto& component : node.components()) {
        if (component->role() != Component::Role::Camera) continue;
        const auto* camera = static_cast<const Camera*>(component.get());
        if (camera->enabled) cameras.push_back(camera);
    }
    for (const auto& child : node.children()) findCameras(*child, cameras);
}

} // namespace

Placement Placement::of(const Node& child) const {
    Placement result{toWorld * child.localTransform(), clip};
    for (const auto& component : child.components()) {
        if (component->role() != Component::Role::Clip) continue;
        const Rect area = result.toWorld.apply(static_cast<const Clip&>(*component).area);
        // The first clip sets the area and each further one narrows it: 0 to 10 and then 5 to 20
        // leave 5 to 10.
        result.clip = result.clip ? result.clip->intersection(area) : area;
    }
    return result;
}

std::vector<const Camera*> activeCameras() {
    std::vector<const Camera*> cameras;
    findCameras(world().scene(), cameras);
    findCameras(world().persistent(), cameras);
    // Stable, so that cameras of equal order stay as found, the scene's before the persistent
    // ones.
    std::ranges::stable_sort(cameras, {}, &Camera::order);
    return cameras;
}

} // namespace grelo
