/*
 * Answers each question from a new `TouchMap`, so repeated calls repeat the walk of the tree.
 */
#include "engine/input/hit_test.h"

#include "engine/input/touch_map.h"

namespace grelo {

Collider* hitTest(Vec2 screenPoint) {
    return TouchMap().front(screenPoint);
}

std::vector<Collider*> hitTestAll(const Camera& camera, Vec2 screenPoint) {
    return TouchMap().under(camera, screenPoint);
}

} // namespace grelo
