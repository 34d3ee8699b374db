/*
 * Shows the running effects in pages of three, each with its message and its end time. `InitView`
 * builds the frame and the pager, `setInfo` loads the effects, and `setList` draws the rows of the
 * current page, both at the first fill and when the pager calls it. `setInfo` needs the view to be
 * built, since it works on the pager made there.
 */
#include "game/farm/bars/event_status_effect_pop.h"

#include "game/core/dates.h"
#include "game/core/text.h"
#include "game/ui/kit/pager.h"

namespace grelo {
namespace {

constexpr int rowsPerPage = 3;

// An effect without an end date gets an empty second line.
std::string endText(const std::string& dttm) {
    if (dttm.empty()) return "";
    const DateParts end = CommonFunc::splitDateTime(dttm);
    return T::_("EventStatusEffectPop#422", end.year, end.month, end.day, end.hour, end.minute);
}

} // namespace

EventStatusEffectPop::EventStatusEffectPop(Action onClose)
    : Popup({.size = {0.60535f, 0.77291f}, .layer = LayerName::GUI, .hidesMenu = true}), onClose_(std::move(onClose)) {}

void EventStatusEffectPop::InitView(const View& view) {
    view.picture("title", "running_effects_title").at(0.5f, 1);
    listParent = view.group("List");
    const PagerStyle paging{.perPage = rowsPerPage, .place = {0.5f, 0.85f}, .spread = 0.3f};
    pager_ = view.add<Pager>("pager", paging, bind(&EventStatusEffectPop::setList));
    view.button("endBtn", "button_193", bind(&EventStatusEffectPop::OnNo)).at(0.5f, 0.13f).sound("back");
}

void EventStatusEffectPop::setInfo(const FarmBonuses& bonuses) {
    evStatusEffList = runningEffects(bonuses);
    // The count and the page are set first, as `setList` takes its range from the pager.
    pager_->setCount(evStatusEffList.size());
    pager_->setPage(0);
    setList();
}

void EventStatusEffectPop::setList() {
    listParent.clear();
    float y = 0.7f;
    for (std::size_t i = pager_->first(); i < pager_->last(); ++i) {
        const EvStatusEff& effect = evStatusEffList[i];
        auto& plate = listParent.picture("listBase", "parts_154");
        plate.sized(1.2f * plate.size()).at(0.5f, y);
        // Turns 1.05 plate heights into a fraction of the list's height: a plate of 100 in a list
        // of 600 steps by 0.175, so the rows stand at 0.7, 0.525 and 0.35.
        y -= 1.05f * plate.height() / listParent.height();
        const View row = plate.inside();
        const float room = 0.96f * row.width();
        row.text("listMessage", effect.message, 42).at(0.02f, 0.75f, Anchor::MiddleLeft).fitted(room);
        row.text("listDttm", endText(effect.dttm), 42).at(0.02f, 0.25f, Anchor::MiddleLeft).fitted(room);
    }
}

void EventStatusEffectPop::OnNo() {
    Hide();
    onClose_();
}

} // namespace grelo
