/*
 * Maps between world and screen through one projection, which undoes the camera node's placement,
 * zooms and then centres the result on the target area.
 */
#include "engine/gfx/camera.h"

#include "engine/gfx/renderer.h"
#include "engine/io/image.h"
#include "engine/scene/screen.h"

namespace grelo {

Rect Camera::screenRect() const {
    return Rect::between(viewport.min() * screen().size, viewport.max() * screen().size);
}

Transform Camera::projection(const Rect& area) const {
    const float seenHeight = halfHeight > 0 ? halfHeight * 2 : screenRect().height;
    // A `halfHeight` of 5 sees 10 units, so an area 1000 high gives a zoom of 100. The width
    // follows from the area's shape.
    const float zoom = seenHeight > 0 ? area.height / seenHeight : 0;
    const Transform eye = Transform::from(node().worldPosition(), node().rotation, {1, 1});
    return Transform::from(Vec3(area.centre(), 0), 0, {zoom, zoom}) * eye.inverse();
}

Vec2 Camera::worldToScreen(Vec2 point) const {
    return projection(screenRect()).apply(point);
}

Vec2 Camera::screenToWorld(Vec2 point) const {
    // With a zoom of 0 the inverse sends every point to (0, 0).
    return projection(screenRect()).inverse().apply(point);
}

Vec2 Camera::viewportToWorld(Vec2 fraction) const {
    return screenToWorld(screenRect().at(fraction));
}

Image Camera::capture(int width, int height) const {
    return renderer().capture(width, height, this);
}

} // namespace grelo
