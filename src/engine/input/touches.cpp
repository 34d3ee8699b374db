/*
 * Turns waiting finger events into one state per touch and frame, and calls the collider handlers
 * for a single leading finger. `beginFrame` drops lifted touches, marks the rest stationary, takes
 * in events and then dispatches. `leadFinger_`, `pressed_` and `hovered_` carry the gesture from
 * one frame to the next.
 */
#include "engine/input/touches.h"

#include <algorithm>

#include "engine/base/fault.h"
#include "engine/input/hit_test.h"
#include "engine/scene/handler_faults.h"

namespace grelo {
namespace {

constexpr int noFinger = -1;

bool touchable(const Collider* collider) {
    return collider && collider->enabled && collider->node().activeInTree();
}

bool hidden(const Node& node) {
    return !node.activeSelf() || (node.parent() && hidden(*node.parent()));
}

void run(const Action& handler) {
    if (!guarded(handler)) handlerFaults().failed();
}

void send(Collider* collider, Action TouchHandlers::*event) {
    if (touchable(collider)) run(collider->handlers.*event);
}

} // namespace

// Waiting events are thrown away, and the touches end when the next frame takes in the
// cancellations.
void Touches::cancelAll() {
    pending_.clear();
    for (const Touch& touch : touches_) pending_.push_back({touch.fingerId, touch.position, {}, TouchPhase::Canceled});
}

void Touches::beginFrame() {
    // A lifted touch has been visible for its one frame by now.
    std::erase_if(touches_, [](const Touch& touch) { return touch.lifted(); });
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
    }
    takePending();
    dispatch();
}

// Stops at the first event that must wait, which also holds back later events of other fingers and
// so keeps their order.
void Touches::takePending() {
    while (!pending_.empty() && apply(pending_.front())) pending_.pop_front();
}

/// False when the event has to wait for the next frame.
bool Touches::apply(const Touch& event) {
    const auto touch = std::ranges::find(touches_, event.fingerId, &Touch::fingerId);
    if (touch == touches_.end()) {
        if (event.phase != TouchPhase::Began) return true;
        // Only a finger that lands while no other is down can lead.
        if (touches_.empty()) leadFinger_ = event.fingerId;
        touches_.push_back(event);
        return true;
    }
    // A press and a lift each need a frame of their own: a quick tap whose events arrive together
    // shows `Began` now and `Ended` in the next frame.
    if (touch->phase == TouchPhase::Began || touch->lifted()) return false;

    const bool moved = event.position != touch->position;
    // Several moves in one frame add up: from 10 to 14 to 20 gives a delta of 10.
    touch->deltaPosition += event.position - touch->position;
    touch->position = event.position;
    if (event.lifted()) {
        touch->phase = event.phase;
    } else if (moved) {
        touch->phase = TouchPhase::Moved;
    }
    return true;
}

void Touches::dispatch() {
    const auto found = std::ranges::find(touches_, leadFinger_, &Touch::fingerId);
    // With no leading finger the hover ends, which is why `onExit` comes a frame after the lift.
    if (found == touches_.end()) return hover(nullptr);
    const Touch lead = *found;
    pointer_ = lead.position;

    // Two fingers that land together are a pinch, which presses nothing.
    if (lead.phase == TouchPhase::Began && touches_.size() > 1) {
        leadFinger_ = noFinger;
        return hover(nullptr);
    }

    Collider* under = hitTest(lead.position);
    // A collider that the gate refuses counts as nothing under the finger.
    if (under && gate && !gate(*under)) under = nullptr;
    if (pressed_ && !pressed_->node().activeInTree()) pressed_ = {};
    if (lead.lifted()) return lift(under, lead.phase == TouchPhase::Ended);
    if (lead.phase == TouchPhase::Began) {
        // Ends a hover left by the last touch, so that the same collider gets a new `onEnter`
        // after its `onDown`.
        if (hovered_) hover(nullptr);
        pressed_ = under;
        send(under, &TouchHandlers::onDown);
    } else {
        send(pressed_.get(), &TouchHandlers::onDrag);
    }
    hover(under);
}

void Touches::lift(Collider* under, bool click) {
    leadFinger_ = noFinger;
    Collider* pressed = std::exchange(pressed_, {}).get();
    if (!touchable(pressed)) return;
    // A cancelled touch, or one lifted elsewhere, is no click but still gets `onUp`.
    if (click && pressed == under) send(pressed, &TouchHandlers::onUpAsButton);
    // A click that disables or destroys its button must not swallow the release, which undoes what the press did.
    if (!hidden(pressed->node())) run(pressed->handlers.onUp);
}

void Touches::hover(Collider* under) {
    if (hovered_.get() != under) {
        // `hovered_` already holds the new collider when `onExit` runs.
        send(std::exchange(hovered_, under).get(), &TouchHandlers::onExit);
        send(under, &TouchHandlers::onEnter);
    }
    send(under, &TouchHandlers::onOver);
}

} // namespace grelo
