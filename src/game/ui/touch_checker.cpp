/*
 * Works in two stages on each step: detection turns the touches into flags, and `deliver` turns at
 * most one flag into a handler call. Flags outlive the step, so a gesture found while a request
 * mask or the network error window is up can be delivered later. `motion_` tells whether a swipe
 * or pinch is under way and thus whether the reference positions must be set afresh.
 */
#include "game/ui/touch_checker.h"

#include "game/core/main_camera.h"
#include "game/core/screen_geometry.h"
#include "game/ui/app_manager.h"

namespace grelo {
namespace {

constexpr Vec2 tapArea{60, 60};
constexpr float pinchThreshold = 10;

bool near(Vec2 a, Vec2 b) {
    return Rect::around(a, tapArea).contains(b);
}

} // namespace

bool TouchChecker::isOut(Vec2 point) {
    return !screenGeometry().designRect().contains(MainCamera::named("LoadingCamera").screenToWorld(point));
}

void TouchChecker::onStep() {
    const AppManager& root = appManager();
    if (!enable || root.isActiveLoadMask()) return;
    const std::vector<Touch>& fingers = touches().all();
    if (!detect(fingers)) return;
    if (!root.isActiveParallelRequestMask() && !root.isActiveNetworkErrorWnd()) deliver(fingers);
}

bool TouchChecker::detect(const std::vector<Touch>& fingers) {
    if (fingers.size() == 1) return detectOneFinger(fingers[0]);
    if (fingers.size() == 2) return detectPinch(fingers[0].position, fingers[1].position);
    // No finger, or more than two, ends a swipe or pinch but still lets a waiting flag be
    // delivered.
    motion_ = Motion::None;
    return true;
}

bool TouchChecker::detectOneFinger(const Touch& finger) {
    const Touch before = std::exchange(latest_, finger);
    switch (finger.phase) {
    case TouchPhase::Began:
        press_ = {finger.position, world().frameCount()};
        isLongTapped = false;
        return true;
    case TouchPhase::Moved: detectLongTap(finger.position); return detectSwipe(finger, before);
    case TouchPhase::Stationary: detectLongTap(finger.position); return true;
    case TouchPhase::Ended: return detectTap(finger.position);
    default: return true;
    }
}

bool TouchChecker::detectTap(Vec2 position) {
    const std::optional<Press> press = std::exchange(press_, std::nullopt);
    if (isOut(position)) {
        isTapped = false;
        return false;
    }
    // Pressed in frame 100, a finger lifted in frame 129 can still make a tap; in frame 130 it is
    // too late.
    if (press && near(position, press->position) && world().frameCount() - press->frame < tapSpan) {
        isTapped = true;
        motion_ = Motion::None;
    }
    return true;
}

void TouchChecker::detectLongTap(Vec2 position) {
    if (!press_ || !press_->mayBecomeLongTap) return;
    const bool heldLong = world().frameCount() - press_->frame >= tapSpan;
    if (heldLong) isLongTapped = true;
    // Withdrawn for the rest of the press, so a long tap is reported once, and a finger that
    // strays and returns makes none.
    if (heldLong || !near(position, press_->position)) press_->mayBecomeLongTap = false;
}

bool TouchChecker::detectSwipe(const Touch& finger, const Touch& before) {
    const bool inside = !isOut(finger.position) && !isOut(before.position);
    isSwiped = inside && before.phase == TouchPhase::Moved;
    // A new swipe starts from the finger itself, so its first report covers no distance and the
    // view does not jump. During a swipe only `deliver` moves this point, so movement held back
    // adds up.
    if (motion_ != Motion::Swipe) prevTouchPos = finger.position;
    motion_ = isSwiped ? Motion::Swipe : Motion::None;
    return inside;
}

bool TouchChecker::detectPinch(Vec2 first, Vec2 second) {
    if (isOut(first) || isOut(second)) {
        motion_ = Motion::None;
        return false;
    }
    if (std::exchange(motion_, Motion::Pinch) != Motion::Pinch) {
        prevTouchPos0 = first;
        prevTouchPos1 = second;
    }
    // Measured from the last delivered positions, not the last step, so slow pinches add up:
    // growing by 4 points a step, the third step reaches 12 and passes the threshold.
    const float growth = glm::distance(first, second) - glm::distance(prevTouchPos0, prevTouchPos1);
    if (growth < -pinchThreshold) isPinchedIn = true;
    if (growth > pinchThreshold) isPinchedOut = true;
    return true;
}

void TouchChecker::deliver(const std::vector<Touch>& fingers) {
    const auto report = [](bool& detected, const Action& handler) {
        // The flag is lowered before the handler runs, so each detection is reported once.
        if (!std::exchange(detected, false)) return false;
        handler();
        return true;
    };
    // The order sets the priority; a flag passed over stays up for a later frame.
    if (report(isTapped, onTapped) || report(isLongTapped, onLongTapped)) return;
    if (report(isSwiped, onSwiped)) {
        // A pinch that was held back may arrive after the fingers have left, hence the check for
        // two before their positions are read.
        prevTouchPos = latest_.position;
    } else if ((report(isPinchedIn, onPinchedIn) || report(isPinchedOut, onPinchedOut)) && fingers.size() == 2) {
        prevTouchPos0 = fingers[0].position;
        prevTouchPos1 = fingers[1].position;
    }
}

} // namespace grelo
