#pragma once

#include <cstdint>
#include <optional>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace grelo {

struct Image;

/// An orthographic view, centred on its node, of the nodes on its layers. Within it, a smaller z is drawn later and
/// equal depths follow the tree. Screen points count from the screen's lower-left corner.
class Camera : public Component {
public:
    static constexpr std::uint32_t allLayers = 0xFFFFFFFF;

    explicit Camera(std::uint32_t layers = allLayers, int drawOrder = 0)
        : Component(Role::Camera), layerMask(layers), order(drawOrder) {}

    /// Bit n stands for layer n.
    std::uint32_t layerMask;
    /// A higher order is drawn later and touched first.
    int order;
    /// Half of the height seen, in world units. 0 follows the screen, one unit to a point.
    float halfHeight = 0;
    /// In fractions of the screen.
    Rect viewport{0, 0, 1, 1};
    /// Fills the viewport before anything is drawn.
    std::optional<Color> clearColor;
    bool enabled = true;

    bool sees(int layer) const { return layer >= 0 && layer < 32 && (layerMask >> layer & 1) != 0; }

    /// The viewport in screen points.
    Rect screenRect() const;
    /// From the world to a surface on which the viewport covers `area`.
    Transform projection(const Rect& area) const;

    Vec2 worldToScreen(Vec2 point) const;
    Vec2 screenToWorld(Vec2 point) const;
    /// From fractions of the viewport.
    Vec2 viewportToWorld(Vec2 fraction) const;

    /// Draws this camera alone into an opaque picture of that many pixels, at once.
    Image capture(int width, int height) const;
};

} // namespace grelo
