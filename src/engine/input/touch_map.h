#pragma once

#include <vector>

#include "engine/base/math.h"

namespace grelo {

class Camera;
class Collider;

/// The touch areas of this moment, from one walk of the tree, to be asked about any number of screen points.
/// It points into the tree: drop it before anything changes.
class TouchMap {
public:
    TouchMap();

    /// As `hitTest`.
    Collider* front(Vec2 screenPoint) const;
    /// As `hitTestAll`.
    std::vector<Collider*> under(const Camera& camera, Vec2 screenPoint) const;

private:
    struct Area {
        Collider* collider;
        /// In the world, less what is clipped away.
        Rect bounds;
        Transform toWorld;
    };

    std::vector<const Camera*> cameras_;
    /// Nearest first.
    std::vector<Area> areas_;
};

} // namespace grelo
