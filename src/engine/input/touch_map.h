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

    /// What a camera needs to turn a screen point into a world point, worked out once.
    struct Eye {
        const Camera* camera;
        Rect screen;
        Transform screenToWorld;
    };

    static Eye eyeOf(const Camera& camera);
    /// Adds to `hits`, nearest first, until it holds `most`.
    void collect(const Eye& eye, Vec2 screenPoint, std::size_t most, std::vector<Collider*>& hits) const;

    std::vector<Eye> eyes_;
    /// Nearest first.
    std::vector<Area> areas_;
};

} // namespace grelo
