/*
 * Routes the touch checker's gestures to cells, camera or bars. onStep notes where the first
 * finger went down, and taps and swipes are then dropped by accepts if that was a widget. During a
 * batch, swipes mostly mark cells; otherwise they scroll. Cells are offered a gesture in hit order
 * until one claims it through onceProcessFlag.
 */
#include "game/farm/controller/farm_touch.h"

#include "engine/input/collider.h"
#include "engine/input/hit_test.h"
#include "game/core/main_camera.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/controller/action_batch.h"
#include "game/farm/controller/farm_camera.h"
#include "game/farm/controller/farm_wiring.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/ui/app_manager.h"
#include "game/ui/touch_checker.h"

namespace grelo {

FarmTouch::FarmTouch(MainFarmBase& farm) : farm_(farm), touchChecker(node().add<TouchChecker>()) {
    touchChecker.onTapped = bind(&FarmTouch::Tapped);
    touchChecker.onLongTapped = bind(&FarmTouch::LongTapped);
    touchChecker.onSwiped = bind(&FarmTouch::Swiped);
    touchChecker.onPinchedIn = bind(&FarmTouch::pinch, &FarmCamera::PinchedIn);
    touchChecker.onPinchedOut = bind(&FarmTouch::pinch, &FarmCamera::PinchedOut);
    farm.cells.onFountainTapped = bind(&FarmTouch::onFountainTapped);
}

// Both are switched together, so enabled, which asks the checker alone, can answer for the pair.
void FarmTouch::SetTouchEnable(bool enable) {
    touchChecker.enable = enable;
    farm_.cells.setTouchEnable(enable);
}

bool FarmTouch::enabled() const {
    return touchChecker.enable;
}

void FarmTouch::onStep() {
    const std::vector<Touch>& fingers = touches().all();
    // Judged just as the first finger lands, so the answer holds for the whole gesture, even when
    // the finger slides off a button onto the farm.
    if (fingers.empty() || fingers.front().phase != TouchPhase::Began) return;
    const Collider* pressed = touches().pressed();
    beganOnWidget_ = pressed && !pressed->node().get<FarmCollider>();
}

void FarmTouch::Tapped() {
    if (!accepts()) return;
    offerToCells(&FarmCollider::OnTapped);
    // Asked after the cells had the tap, because a cell's handler may have started a batch or
    // switched touch off.
    if (!farm_.batch.running() && enabled()) showBars(true);
    FarmWiring::hideCallOut(farm_);
}

void FarmTouch::LongTapped() {
    if (!accepts()) return;
    const bool atHome = farm_.kind() != FarmType::Resort && farm_.isOwnFarm();
    if (atHome && !farm_.batch.running()) showBars(!FarmWiring::isMenuViewShown(farm_));
    FarmWiring::hideCallOut(farm_);
}

void FarmTouch::Swiped() {
    if (!accepts()) return;
    if (swipeMarksCells()) return offerToCells(&FarmCollider::OnSwiped);
    // Scrolls by the finger's movement: from (100, 80) to (120, 80) gives (20, 0).
    farm_.camera.scroll(touchChecker.touchPos() - touchChecker.prevTouchPos);
}

void FarmTouch::pinch(void (FarmCamera::*zoom)()) {
    // A batch blocks zooming unless it works on objects.
    const bool free = !farm_.batch.running() || farm_.batch.inActionClass == FarmObjClass::OBJECT;
    if (free && !appManager().isActiveErrorWnd()) (farm_.camera.*zoom)();
}

void FarmTouch::onFountainTapped() {
    if (enabled() && !appManager().isActiveErrorWnd()) farm_.cells[farm_.cells.fountainFieldNum].collider->OnTapped();
}

bool FarmTouch::accepts() const {
    return !beganOnWidget_ && !appManager().isActiveErrorWnd() && !TouchChecker::isOut(touchChecker.touchPos());
}

bool FarmTouch::swipeMarksCells() const {
    const ActionBatch& batch = farm_.batch;
    const auto edits = [&batch](FarmObjectActionKind kind) {
        return batch.is(FarmObjClass::OBJECT, actionNumber(kind));
    };
    // Moving and reversing objects are the exceptions in a batch: there a swipe scrolls the
    // camera.
    return batch.running() && !edits(FarmObjectActionKind::Move) && !edits(FarmObjectActionKind::Reverse);
}

void FarmTouch::offerToCells(void (FarmCollider::*gesture)()) {
    // Drops a claim left from outside this loop, as onFountainTapped calls OnTapped directly. The
    // exchange below reads and clears the flag in one step.
    onceProcessFlag = false;
    for (const Collider* shape : hitTestAll(MainCamera::GetMainCamera(), touchChecker.touchPos())) {
        if (auto* cell = shape->node().get<FarmCollider>()) (cell->*gesture)();
        if (std::exchange(onceProcessFlag, false)) return;
    }
}

void FarmTouch::showBars(bool shown) {
    farm_.SetGUIActive(shown);
    FarmWiring::showMenuView(farm_, shown);
}

} // namespace grelo
