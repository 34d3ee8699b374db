/*
 * Carries out what soil, field and crop cells have in common: opening and closing a batch, pausing
 * for a list, and marking cells by the rules. A tap or a swipe comes in through addAction(), a run
 * over many cells through bulkAction(); both find the running rule, test its requirements and, if
 * all are met, call mark(). That changes the cell at once and starts finishAction(), which
 * completes the change when the effect has ended.
 */
#include "game/farm/work/work_cell.h"

#include "game/core/define_names.h"
#include "game/farm/actions/action_menu_crop.h"
#include "game/farm/actions/action_menu_item.h"
#include "game/farm/actions/action_menu_obj.h"
#include "game/farm/actions/detail_window.h"
#include "game/farm/actions/farm_action_view.h"
#include "game/farm/actions/infomation_bar.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/controller/farm_touch.h"
#include "game/farm/controller/farm_wiring.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/farm/work/cell_rules.h"
#include "game/farm/work/crop.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

FarmObjClass classOf(FarmCollider::Kind kind) {
    switch (kind) {
    case FarmCollider::Kind::Soil: return FarmObjClass::SOIL;
    case FarmCollider::Kind::Field: return FarmObjClass::FIELD;
    default: return FarmObjClass::CROP;
    }
}

/// Null when all are met, and the payments among them made.
const Requirement* firstUnmet(const CellRule::Form& form, const Attempt& attempt) {
    // Stops at the first failure, so later payments are not tried. Since testing may pay, call
    // this once for each mark and never as a mere query.
    for (const Requirement& requirement : form.requirements) {
        if (!requirement.condition.holds(attempt)) return &requirement;
    }
    return nullptr;
}

void hidePickLists(MainFarmBase& farm) {
    farm.actMenuCrop->Hide();
    farm.actMenuItem->Hide();
    farm.actMenuObj->Hide();
    farm.detailWnd->Hide();
}

void explainShortage(InfomationBar& bar, std::string text) {
    bar.changeColor(InfomationBar::Tone::Red);
    bar.ChangeExplain(std::move(text));
}

} // namespace

// True stops the run, false lets it go on to the next cell, whether this one was marked or passed
// over.
bool WorkCell::bulkAction(const BulkStep& step) {
    const CellRule* rule = runningRule();
    if (!rule || rule->bulk.requirements.empty()) return false;

    const Requirement* unmet = firstUnmet(rule->bulk, {parentFarm, *rule, fieldId});
    if (!unmet) {
        parentFarm.farmActionView->close();
        mark(*rule, rule->bulk.doneKey, step);
        return false;
    }
    if (!unmet->key) return false;
    // Running out of AP at the first cell is told; at a later one the run just stops, since some
    // cells may have been done. A full batch is told at either point.
    if (step.index == 0 || unmet->condition.lack == Condition::Lack::Room) tell(*unmet);
    return true;
}

void WorkCell::takeGesture() const {
    parentFarm.touch.onceProcessFlag = true;
}

void WorkCell::addAction() {
    const CellRule* rule = runningRule();
    if (!rule) return;

    parentFarm.farmActionView->close();
    if (const Requirement* unmet = firstUnmet(rule->tap, {parentFarm, *rule, fieldId})) return tell(*unmet);
    mark(*rule, rule->tap.doneKey, {});
    // An onMark may have changed which objects stand on the farm, so their drawing order is worked
    // out again.
    if (rule->onMark) parentFarm.cells.calcFarmObjectSort();
}

void WorkCell::openBatch() const {
    parentFarm.SetGUIActive(false);
    FarmWiring::showMenuView(parentFarm, true);
    parentFarm.cells.troutLevelUpAnimationClear();
    parentFarm.batch.open();
}

// Touch stays off until startMarking() or another step turns it on again, so the farm does not
// react beneath an open list.
void WorkCell::pauseMarking() const {
    parentFarm.farmActionView->close();
    parentFarm.infoBar->Hide();
    parentFarm.SetTouchEnable(false);
}

// Undoes pauseMarking() and clears the lists. It also closes the action panel and whitens the bar,
// so callers that want either otherwise must set it afterwards.
void WorkCell::startMarking(std::string explanation) const {
    parentFarm.farmActionView->close();
    hidePickLists(parentFarm);
    parentFarm.CurtainDefault3D.setActive(false);
    parentFarm.SetTouchEnable(true);
    parentFarm.infoBar->changeColor(InfomationBar::Tone::White);
    parentFarm.infoBar->Rise();
    explain(std::move(explanation));
}

void WorkCell::explain(std::string text) const {
    constexpr int twoLineFont = 44;
    parentFarm.infoBar->ChangeExplain(std::move(text), kind == Kind::Crop ? Crop::ACTION_EXPLAIN_FONT : twoLineFont);
}

void WorkCell::close() const {
    hidePickLists(parentFarm);
    parentFarm.batch.abandon();
    parentFarm.uncover();
}

const CellRule* WorkCell::runningRule() const {
    const ActionBatch& batch = parentFarm.batch;
    // A cell already in the batch gets no rule, so swiping over it twice does not pay twice.
    if (batch.inActionClass != classOf(kind) || batch.isAction(fieldId)) return nullptr;
    const CellRule* rule = findCellRule(batch.inActionClass, batch.actionNo);
    return rule && (!rule->ownFarmOnly || parentFarm.isOwnFarm()) ? rule : nullptr;
}

void WorkCell::tell(const Requirement& unmet) const {
    if (!unmet.key) return;
    switch (unmet.condition.lack) {
    // Shortages of AP and seeds turn the bar red and leave the player's hand free; the other
    // refusals open a warning.
    case Condition::Lack::Ap: return explainShortage(*parentFarm.infoBar, T::_(unmet.key, AppDefine::AP_NAME()));
    case Condition::Lack::Seeds: return explainShortage(*parentFarm.infoBar, T::_(unmet.key));
    default: return showWarning(T::_(unmet.key, unmet.name ? unmet.name() : ""));
    }
}

// Expects the requirements to be met and the payments made. The explanation comes after onMark, so
// that its numbers include this cell.
void WorkCell::mark(const CellRule& rule, const char* doneKey, const BulkStep& step) {
    const Attempt attempt{parentFarm, rule, fieldId};
    FarmCells& cells = parentFarm.cells;
    parentFarm.batch.mark(fieldId);
    setTouchable(false);
    cells.showStatusIcon(fieldId, "");
    if (rule.onMark) rule.onMark(attempt);

    if (step.playSE) playSE(rule.sound);
    if (step.animation && *rule.effect) cells.playActionEffect(fieldId, rule.effect);
    explain(rule.explain(attempt, doneKey));
    start(finishAction(rule));
}

// The rule is held by reference across frames, which works because it lives in the constant table;
// a temporary rule would be gone by then.
Task WorkCell::finishAction(const CellRule& rule) {
    FarmCell& cell = parentFarm.cells[fieldId];
    // Waits at least one frame even without an effect, so onFinish never runs inside mark().
    do {
        co_await nextFrame();
    } while (cell.effectPlaying());

    destroy(cell.actionEffect);
    // The batch learns of the end before onFinish changes or removes what stood on the cell.
    parentFarm.batch.finish(fieldId);
    node().setActive(false);
    rule.onFinish({parentFarm, rule, fieldId});
}

} // namespace grelo
