#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace grelo {

/// An upright rectangle around its node that clips the sprites and labels whose `maskMode` asks for it.
/// It reaches everything in its nearest `SortingGroup`, or without one everything that its camera draws.
class Mask : public Component {
public:
    explicit Mask(Vec2 maskSize = {1, 1}) : Component(Role::Mask), size(maskSize) {}

    Vec2 size;
    bool enabled = true;

    Rect localBounds() const { return Rect::around({0, 0}, size); }

protected:
    void copyTo(Node& copy) const override;
};

/// Confines its node and everything under it to an upright rectangle, for drawing and for touch alike.
/// A scroll list is a node with a `Clip` whose child moves.
class Clip : public Component {
public:
    explicit Clip(Rect clipArea = {}) : Component(Role::Clip), area(clipArea) {}

    /// In the node's own units.
    Rect area;

protected:
    void copyTo(Node& copy) const override;
};

} // namespace grelo
