/*
 * Turns the collider's touch events into presses, repeats and clicks. The collider is made when
 * the widget first has to react. A press runs from `onDown` until release, exit, click or hiding,
 * whichever comes first, and `pressed_` makes sure that its look is undone once. `heldFrames_`
 * outlives the press, because the click still reads it.
 */
#include "game/ui/widgets/widget.h"

#include "game/ui/kit/scroller.h"
#include "game/ui/kit/view.h"
#include "game/ui/sound_player.h"

namespace grelo {

View Widget::inside() {
    return View(node(), localBounds());
}

// Switching off a widget that has no collider adds none; later calls only toggle the one that is
// there.
void Widget::setTouchable(bool touchable) {
    if (!collider_ && touchable) {
        collider_ = &node().add<Collider>();
        collider_->handlers = {.onDown = bind(&Widget::onDown),
                               .onDrag = bind(&Widget::onDrag),
                               .onUp = bind(&Widget::onUp),
                               .onEnter = bind([this] { onMouse.onEnter(); }),
                               .onOver = bind([this] { onMouse.onOver(); }),
                               .onExit = bind(&Widget::onExit),
                               .onUpAsButton = bind(&Widget::onClick)};
    }
    if (collider_) collider_->enabled = touchable;
}

void Widget::setAction(Action action) {
    onMouse.onUpAsButton = std::move(action);
    // Only the first handler switches touch on, so a new action does not wake a widget that was
    // disabled. The same holds for the two setters below.
    if (!collider_) setTouchable(true);
}

void Widget::SetOnMouseFunc(GUIDefine::OnMouseDelegate record) {
    onMouse = std::move(record);
    if (!collider_) setTouchable(true);
}

void Widget::setRepeat(Callback<int> repeat) {
    repeat_ = std::move(repeat);
    if (!collider_) setTouchable(true);
}

void Widget::OnMouseUpAsButton() {
    if (sound_) playSE(*sound_);
    onMouse.onUpAsButton();
}

void Widget::placeAt(Vec2 point, Anchor anchor) {
    setAnchor(anchor);
    node().moveTo(point);
}

Rect Widget::boundsOf(const Widget& other) const {
    // Goes through world space, so `other` may hang anywhere in the tree; the result is in the
    // units of this widget's parent, or of the world without one.
    const Transform toParent = node().parent() ? node().parent()->worldTransform().inverse() : Transform();
    return (toParent * other.node().worldTransform()).apply(other.localBounds());
}

void Widget::onDown() {
    pressed_ = true;
    heldFrames_ = 0;
    showPressed(true);
    onMouse.onDown();
}

void Widget::onDrag() {
    // The callback gets 0, 1, 2 and so on, one number for each drag event of the press.
    if (pressed_) repeat_(heldFrames_++);
    // A widget that is hidden under the finger hears of no release.
    if (!node().activeInTree() && std::exchange(pressed_, false)) showPressed(false);
    onMouse.onDrag();
}

void Widget::onUp() {
    if (std::exchange(pressed_, false)) showPressed(false);
    onMouse.onUp();
}

void Widget::onExit() {
    // Leaving ends the press for good: coming back with the finger still down resumes no repeats,
    // since only `onDown` sets `pressed_`.
    if (std::exchange(pressed_, false)) showPressed(false);
    onMouse.onExit();
}

void Widget::onClick() {
    if (std::exchange(pressed_, false)) showPressed(false);
    const Scroller* list = node().getAbove<Scroller>();
    // Letting go after dragging the list around the widget is scrolling, so it brings neither a
    // repeat nor a click.
    if (list && list->isDraged()) return;
    // A press and release within one frame's time has had no held frame.
    if (heldFrames_ == 0) repeat_(heldFrames_++);
    OnMouseUpAsButton();
}

} // namespace grelo
