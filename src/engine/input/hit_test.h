#pragma once

#include <vector>

#include "engine/base/math.h"

namespace grelo {

class Camera;
class Collider;

/// The collider that a touch at this screen point reaches: the front camera first, then the nearest depth.
Collider* hitTest(Vec2 screenPoint);

/// Every collider that one camera sees under the point, nearest first.
std::vector<Collider*> hitTestAll(const Camera& camera, Vec2 screenPoint);

} // namespace grelo
