/*
 * Keeps a whole number within a range and changes it while one of two buttons is held, by steps
 * that depend on how long. setValue clamps the number and hides the button that can go no further;
 * only hold also calls onChange_, so values set from code are not reported.
 */
#include "game/ui/kit/stepper.h"

#include "game/core/define_app.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

int stepAfter(int heldFrames) {
    using namespace AppDefine;
    // Tested from the longest hold down, which relies on the thresholds rising in that order. Held
    // frames after 0 but below the first threshold give 0, which hold ignores.
    if (heldFrames >= KEEP_BTN_DOWN_FRAME_1) return KEEP_BTN_DOWN_UP_COUNT_2;
    if (heldFrames >= KEEP_BTN_DOWN_FRAME_0) return KEEP_BTN_DOWN_UP_COUNT_1;
    if (heldFrames >= KEEP_BTN_DOWN_FRAME) return KEEP_BTN_DOWN_UP_COUNT_0;
    return heldFrames == 0 ? KEEP_BTN_DOWN_UP_COUNT : 0;
}

} // namespace

Stepper::Stepper(const View& view, Vec2 leftPlace, Vec2 rightPlace, Action onChange) : onChange_(std::move(onChange)) {
    leftBtn_ = view.button("leftBtn", "button_141").at(leftPlace.x, leftPlace.y).whileHeld(bind(&Stepper::hold, -1));
    rightBtn_ = view.button("rightBtn", "button_142").at(rightPlace.x, rightPlace.y).whileHeld(bind(&Stepper::hold, 1));
    setValue(value_);
}

void Stepper::setValue(int value) {
    value_ = std::clamp(value, lowest_, highest_);
    leftBtn_->show(value_ > lowest_);
    rightBtn_->show(value_ < highest_);
}

void Stepper::setRange(int lowest, int highest) {
    lowest_ = lowest;
    // std::clamp needs bounds in order, so a range of 5 to 3 becomes 5 to 5.
    highest_ = std::max(lowest, highest);
    setValue(value_);
}

void Stepper::onPlusHeld(Callback<bool> held) {
    plusHeld_ = std::move(held);
    rightBtn_->onMouse.onDown = bind([this] { plusHeld_(true); });
    rightBtn_->onMouse.onUp = bind([this] { plusHeld_(false); });
    rightBtn_->onMouse.onExit = bind([this] { plusHeld_(false); });
}

void Stepper::hold(int direction, int heldFrames) {
    const int step = stepAfter(heldFrames);
    if (step == 0) return;
    if (heldFrames == 0) playSE("tap");
    setValue(value_ + direction * step);
    onChange_();
}

} // namespace grelo
