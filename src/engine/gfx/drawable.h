#pragma once

#include <cstdint>

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace grelo {

class Painter;

/// How the `Mask`s in reach affect a drawable.
enum class MaskMode : std::uint8_t { None, Inside, Outside };

/// What a camera draws: the common part of sprites and labels.
class Drawable : public Component {
public:
    Drawable() : Component(Role::Drawable) {}

    /// Switches drawing alone: the node keeps stepping and its collider keeps catching touches.
    bool visible = true;
    Color color{1, 1, 1, 1};
    MaskMode maskMode = MaskMode::None;
    /// Goes before depth: a higher order is drawn later, within the camera or the sorting group.
    int sortingOrder = 0;

    /// The covered rectangle in the node's own units; right at once, also while hidden.
    virtual Rect localBounds() const = 0;
    /// The same in the world, after scale and turn.
    Rect bounds() const;

    virtual void paint(Painter& painter) const = 0;

protected:
    void copyAppearanceTo(Drawable& copy) const;
};

} // namespace grelo
