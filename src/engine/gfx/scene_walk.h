#pragma once

#include <optional>
#include <vector>

#include "engine/scene/world.h"

namespace grelo {

class Camera;

/// Where a node stands, given everything above it.
struct Placement {
    Transform toWorld;
    /// What the `Clip`s on it and above it leave of the world.
    std::optional<Rect> clip;

    /// The placement of `child`, when this is its parent's.
    Placement of(const Node& child) const;
};

template <class Visit>
void walkActive(const Node& node, const Placement& parent, Visit& visit) {
    if (!node.activeSelf()) return;
    const Placement placement = parent.of(node);
    for (const auto& component : node.components()) visit(*component, placement);
    for (const auto& child : node.children()) walkActive(*child, placement, visit);
}

/// Calls `visit(component, placement)` for all active nodes in tree order. It must not change the tree.
template <class Visit>
void walkActive(Visit visit) {
    walkActive(world().scene(), {}, visit);
    walkActive(world().persistent(), {}, visit);
}

/// The cameras that are switched on, from the back to the front.
std::vector<const Camera*> activeCameras();

} // namespace grelo
