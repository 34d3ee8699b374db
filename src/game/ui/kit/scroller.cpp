/*
 * Slides a clipped list under a fixed area, by finger, mouse wheel or glide. On each step onStep
 * either drags, while a press is held, or glides on with the last movement. These and the wheel go
 * through push, which reports a reached edge, and push relies on moveTo, which also serves
 * scrollTo and the changes of length. moveTo alone changes offset_: it clamps it, arms the edge
 * callbacks again, places the content and marks, and calls onScroll last.
 */
#include "game/ui/kit/scroller.h"

#include "engine/input/keys.h"
#include "engine/input/touches.h"

namespace grelo {
namespace {

/// A press that travels less than this is still a tap.
constexpr float tapSlack = 10;
/// A mark shows once this fraction of the area is hidden on its side.
constexpr float markThreshold = 0.05f;
/// Units that one notch of a mouse wheel moves a list.
constexpr float wheelStep = 80;

} // namespace

Scroller::Scroller(const View& view, ScrollerStyle style) : style_(std::move(style)) {
    const View area = view.within(style_.area);
    if (!style_.background.empty()) background = area.frame("parentScrollBG", style_.background);
    area.touchArea("scrollArea", style_.area);
    content_ = area.group("window").clipped().group("listParent");
    if (style_.marks) buildMarks(area);
    node().add<WheelTarget>().onWheel = bind(&Scroller::onWheel);
}

void Scroller::onWheel(float notches) {
    if (holding_) return;
    // Ends any glide, so that its speed is not added to the wheel's step.
    impact_ = 0;
    push(-notches * wheelStep);
}

void Scroller::buildMarks(const View& view) {
    if (style_.axis == Axis::Horizontal) {
        scrollUpMark_ = view.picture("scrollUpMark", "parts_002").at(0, 0.5f, Anchor::MiddleLeft);
        scrollDownMark_ = view.picture("scrollDownMark", "parts_003").at(1, 0.5f, Anchor::MiddleRight);
        if (style_.marksBeyond > 0) {
            const float beyond = style_.marksBeyond / view.width();
            scrollUpMark_->at(-beyond, 0.5f);
            scrollDownMark_->at(1 + beyond, 0.5f);
        }
    } else {
        scrollUpMark_ = view.picture("scrollUpMark", "parts_020").at(0.5f, 1, Anchor::UpperCenter);
        scrollDownMark_ = view.picture("scrollDownMark", "parts_021").at(0.5f, 0, Anchor::LowerCenter);
    }
    scrollBarList_ = view.picture("scrollBarList", "scrollMark");
    updateMarks();
}

Rect Scroller::rowBox(float start, float extent) const {
    const Rect& area = style_.area;
    // A vertical list is measured down from the top while y grows upwards: with yMax 600, a row at
    // 80 of extent 40 gets y = 480.
    return style_.axis == Axis::Horizontal ? Rect{area.x + start, area.y, extent, area.height}
                                           : Rect{area.x, area.yMax() - start - extent, area.width, extent};
}

View Scroller::append(std::string name, float extent) {
    // Taken before setLength, since the old length is where the new row starts.
    const Rect box = rowBox(length_, extent);
    setLength(length_ + extent);
    return content_.group(std::move(name), box);
}

View Scroller::prepend(std::string name, float extent) {
    const Vec2 shift = style_.axis == Axis::Horizontal ? Vec2(extent, 0) : Vec2(0, -extent);
    for (const auto& row : content_.node().children()) row->moveBy(shift);
    // Must grow before moveTo, which clamps to the new maximum. In an area of 400, a list of 1000
    // at offset 600 that gains 80 goes to 680, so the shifted rows stay in view.
    length_ += extent;
    moveTo(offset_ + extent);
    return content_.group(std::move(name), rowBox(0, extent));
}

void Scroller::setLength(float length) {
    // Judged by the old length, before it changes. An empty list counts as being at its end, which
    // is why a long one opens there.
    const bool atEnd = style_.anchorEnd && offset_ >= maxOffset();
    length_ = length;
    moveTo(atEnd ? maxOffset() : offset_);
}

void Scroller::clear() {
    content_.clear();
    length_ = 0;
    scrollTo(0);
}

void Scroller::scrollTo(float offset) {
    impact_ = 0;
    moveTo(offset);
}

float Scroller::maxOffset() const {
    // along gives a negative number for a horizontal size, hence the abs. A list shorter than the
    // area gives 0 and cannot move.
    return std::max(0.0f, length_ - std::abs(along(style_.area.size())));
}

void Scroller::onStep() {
    const bool wasHolding = std::exchange(holding_, isPressed());
    if (!holding_) return glide();
    if (!wasHolding) {
        // Both start at the pointer, so the first drag of a press measures no movement and a glide
        // still under way stops.
        initTouchPos_ = pastTouchPos_ = pointer();
        isDraged_ = leftTapZone_ = false;
        reachedStart_ = reachedEnd_ = false;
    }
    drag();
}

bool Scroller::isPressed() const {
    const Collider* pressed = touches().pressed();
    return pressed && pressed->node().getAbove<Scroller>() == this;
}

// The direction in which a finger moves to go on in the list.
float Scroller::along(Vec2 vector) const {
    // Moving left in a horizontal list, or up in a vertical one, gives a positive number and
    // raises the offset.
    return style_.axis == Axis::Horizontal ? -vector.x : vector.y;
}

float Scroller::pointer() const {
    return along(touches().pointer());
}

void Scroller::drag() {
    const float now = pointer();
    // Kept after the release as the speed of the glide; a finger that rested in its last frame
    // leaves 0 and no glide.
    impact_ = now - std::exchange(pastTouchPos_, now);
    const float travelled = std::abs(now - initTouchPos_);
    if (travelled >= tapSlack) leftTapZone_ = true;
    // With a tapReach of 20, a press that went 50 units away and now rests 15 from its start is a
    // tap again, but while it moves it is still a drag.
    isDraged_ = leftTapZone_ && (style_.tapReach <= 0 || impact_ != 0 || travelled > style_.tapReach);
    push(impact_);
}

void Scroller::glide() {
    if (impact_ == 0) return;
    push(impact_);
    // Compared before subtracting, so the speed never changes sign: with friction 1, a speed of
    // 2.5 goes to 1.5, 0.5 and 0.
    impact_ = std::abs(impact_) <= style_.friction ? 0 : impact_ - std::copysign(style_.friction, impact_);
}

void Scroller::push(float impact) {
    moveTo(offset_ + impact);
    // Callers may rebuild the list at once, so flags settle before they hear of it.
    if (impact > 0 && offset_ >= maxOffset() && !std::exchange(reachedEnd_, true)) onReachEnd();
    // A list that fits its area is at both edges at once, so the sign of the push picks which one
    // is reported.
    if (impact < 0 && offset_ <= 0 && !std::exchange(reachedStart_, true)) onReachStart();
}

void Scroller::moveTo(float offset) {
    const float before = std::exchange(offset_, std::clamp(offset, 0.0f, maxOffset()));
    if (offset_ > 0) reachedStart_ = false;
    if (offset_ < maxOffset()) reachedEnd_ = false;
    content_.node().moveTo(style_.axis == Axis::Horizontal ? Vec2(-offset_, 0) : Vec2(0, offset_));
    if (style_.marks) updateMarks();
    // Compares clamped values, so pushing against an edge does not count as scrolling.
    if (offset_ != before) onScroll();
}

void Scroller::updateMarks() {
    const float range = maxOffset();
    const float threshold =
        style_.markSlack >= 0 ? style_.markSlack : markThreshold * std::abs(along(style_.area.size()));
    scrollUpMark_->show(offset_ > threshold);
    scrollDownMark_->show(range - offset_ > threshold);
    scrollBarList_->show(style_.bar && range > 0);

    // A list that fits has no range to divide by, and counts as being at its start.
    const float done = range > 0 ? offset_ / range : 0;
    const Vec2 half = style_.barOnCorners ? Vec2(0) : scrollBarList_->size() / 2.0f;
    const Rect& area = style_.area;
    // The bar's centre runs between the ends, less half its size: in an area from 0 to 900, a bar
    // 100 wide at a quarter of the range stands at 50 + 0.25 * 800 = 250.
    scrollBarList_->atPoint(style_.axis == Axis::Horizontal
                                ? Vec2(glm::mix(area.x + half.x, area.xMax() - half.x, done), area.y)
                                : Vec2(area.xMax(), glm::mix(area.yMax() - half.y, area.y + half.y, done)));
}

} // namespace grelo
