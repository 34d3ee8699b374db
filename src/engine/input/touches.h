#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "engine/base/math.h"
#include "engine/input/collider.h"
#include "engine/scene/world.h"

namespace grelo {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger in one frame, in screen points from the lower-left corner.
struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;

    bool lifted() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

/// The fingers on the screen. Colliders get their events at the start of the frame, before any step.
class Touches final : public Service {
public:
    /// This frame's fingers, oldest first, whatever they hit. A lifted one is listed for one last frame.
    const std::vector<Touch>& all() const { return touches_; }
    /// Where the first finger is, or last was.
    Vec2 pointer() const { return pointer_; }
    /// The collider that the first finger went down on, until it is lifted.
    Collider* pressed() const { return pressed_.get(); }

    // For the host and for tests. A press and its release never fall into the same frame.
    void press(int finger, Vec2 position) { pending_.push_back({finger, position, {}, TouchPhase::Began}); }
    void move(int finger, Vec2 position) { pending_.push_back({finger, position, {}, TouchPhase::Moved}); }
    void release(int finger, Vec2 position) { pending_.push_back({finger, position, {}, TouchPhase::Ended}); }
    /// Lifts every finger without a click.
    void cancelAll();

    /// While set, a collider that it refuses takes no touch, and neither does anything behind it: a guided screen
    /// uses it to leave one control alive.
    std::function<bool(const Collider&)> gate;

    void beginFrame() override;

private:
    void takePending();
    bool apply(const Touch& event);
    void dispatch();
    void lift(Collider* under, bool click);
    void hover(Collider* under);

    std::deque<Touch> pending_;
    std::vector<Touch> touches_;
    Vec2 pointer_{};
    /// The finger that presses colliders: one that went down alone.
    int leadFinger_ = -1;
    Handle<Collider> pressed_;
    Handle<Collider> hovered_;
};

inline Touches& touches() {
    return world().service<Touches>();
}

} // namespace grelo
