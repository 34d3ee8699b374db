#pragma once

#include <cstdint>
#include <optional>

#include "engine/input/touches.h"
#include "engine/scene/component.h"

namespace grelo {

/// Turns raw touches into gestures, for screens that pan, zoom or pick in their world. At most one gesture is
/// delivered in a frame. It rests under the load mask, and holds a gesture back while a background command runs.
class TouchChecker final : public Component {
public:
    /// A touch held for this many frames is a long tap, and no longer a tap.
    static constexpr int tapSpan = 30;

    /// Whether a screen point lies outside the design rectangle.
    static bool isOut(Vec2 point);

    bool enable = true;

    Action onTapped;
    Action onLongTapped;
    Action onSwiped;
    Action onPinchedIn;
    Action onPinchedOut;

    /// Where the single finger is, or last was, in screen points.
    Vec2 touchPos() const { return latest_.position; }
    /// In `onSwiped`: where the finger was at the step before.
    Vec2 prevTouchPos{};
    /// In the pinch handlers: where the two fingers were at the step before.
    Vec2 prevTouchPos0{};
    Vec2 prevTouchPos1{};

    // Detected and not yet delivered
    bool isTapped = false;
    bool isLongTapped = false;
    bool isSwiped = false;
    bool isPinchedIn = false;
    bool isPinchedOut = false;

private:
    enum class Motion { None, Swipe, Pinch };

    struct Press {
        Vec2 position;
        std::int64_t frame;
        bool mayBecomeLongTap = true;
    };

    void onStep() override;
    // These answer false for a touch outside the design rectangle, which ends the frame's work.
    bool detect(const std::vector<Touch>& fingers);
    bool detectOneFinger(const Touch& finger);
    bool detectTap(Vec2 position);
    bool detectSwipe(const Touch& finger, const Touch& before);
    bool detectPinch(Vec2 first, Vec2 second);
    void detectLongTap(Vec2 position);
    void deliver(const std::vector<Touch>& fingers);

    Touch latest_;
    std::optional<Press> press_;
    Motion motion_ = Motion::None;
};

} // namespace grelo
