#pragma once

#include <vector>

#include "engine/base/callback.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

namespace grelo {

/// Nodes on this layer are drawn but never hit.
inline constexpr int untouchableLayer = 2;

/// The seven events of the first finger. A press gives down, enter, over; each held frame drag, then over (or exit
/// and enter); a release upAsButton, then up, and exit a frame later. Hiding the node ends the events.
struct TouchHandlers {
    Action onDown;
    Action onDrag; ///< every held frame, moved or not
    Action onUp;   ///< wherever the finger is lifted
    Action onEnter;
    Action onOver;
    Action onExit;
    Action onUpAsButton; ///< lifted on the collider that it went down on
};

/// A touch area. The front one takes the touch even if it has no handlers and nothing is drawn there.
class Collider : public Component {
public:
    Collider() : Component(Role::Collider) {}
    explicit Collider(Rect area) : Component(Role::Collider), box(area) {}

    /// In the node's own units. When `box` and `polygon` are both empty, the area is whatever the node's sprite or
    /// label covers at the time.
    Rect box;
    std::vector<Vec2> polygon;
    bool enabled = true;
    TouchHandlers handlers;

    Rect localBounds() const;
    Rect bounds() const;
    bool containsLocal(Vec2 point) const;

protected:
    /// The copy has the shape, not the handlers.
    void copyTo(Node& copy) const override;
};

} // namespace grelo
