/*
 * Asks before moving saved valuables into the holdings, sends their indexes to the server and
 * brings the Valuables tab up to date from the reply. setItem serves Mode::One and setInfo serves
 * Mode::Page; both fill `m_saveIdxs`, from which OnYes builds the request. The reply takes entries
 * out of the held list, and relist then redraws the tab at `page_`. A refused request goes to
 * refetch instead, which loads the list anew from its first page.
 */
#include "game/home/gifts/valuables_popup.h"

#include "engine/base/fault.h"
#include "engine/io/strings.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_texts.h"
#include "game/home/gifts/receive_epilogue.h"
#include "game/home/gifts/received_item.h"
#include "game/home/items/sale_lines.h"
#include "game/net/command.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

constexpr std::size_t perPage = 10;

PopupStyle styleOf(ValuablesPopup::Mode mode) {
    // One entry with its picture and words needs the tall window; the bare question for a page
    // fits in the low one.
    const float height = mode == ValuablesPopup::Mode::One ? 0.87291f : 0.47291f;
    return {.size = {0.40375f, height}, .frame = "window_002_0", .depth = 5, .hidesMenu = true};
}

} // namespace

ValuablesPopup::ValuablesPopup(WarehouseLink& warehouse, Mode mode)
    : Popup(styleOf(mode)), warehouse_(warehouse), mode_(mode) {}

void ValuablesPopup::setItem(int index) {
    // A copy, so the window keeps showing the same entry even if the held list changes while it is
    // open.
    entry_ = at(AppFunc::getUserData().m_savedItem, static_cast<std::size_t>(index));
    m_saveIdxs = {entry_.idx};
    open();
}

void ValuablesPopup::setInfo(int pageNum) {
    m_saveIdxs.clear();
    const auto& saved = AppFunc::getUserData().m_savedItem;
    // Page 1 of 13 entries starts at 10 and takes the indexes of entries 10, 11 and 12. A negative
    // page counts as 0, and a page past the end gives an empty list.
    for (std::size_t i = static_cast<std::size_t>(std::max(pageNum, 0)) * perPage;
         i < saved.size() && m_saveIdxs.size() < perPage; ++i)
        m_saveIdxs.push_back(saved[i].idx);
    open();
}

void ValuablesPopup::InitView(const View& view) {
    if (mode_ == Mode::Page) {
        view.text("explainObj", T::_("myHomeWarehouseValuablesBundle#206"), 54)
            .wrapped(0.85f * view.width())
            .at(0.5f, 0.75f, Anchor::UpperCenter);
        view.yesNo(0.25f, bind(&ValuablesPopup::OnYes), bind(&Popup::Hide));
        return;
    }
    addReceivedItem(view, entry_.kind, entry_.itemId, entry_.num, nameWithRankWord(entry_.kind, entry_.itemId),
                    entry_.text,
                    {.name = "myHomeWarehouseValuables#223",
                     .count = "myHomeWarehouseValuables#267",
                     .words = "myHomeWarehouseValuables#280"});
    view.text("explainObj", T::_("myHomeWarehouseValuables#293"), 46).at(0.5f, 0.35f, Anchor::UpperCenter);
    view.yesNo(0.15f, bind(&ValuablesPopup::OnYes), bind(&Popup::Hide));
}

void ValuablesPopup::OnYes() {
    // Noted before sending, so that the tab is redrawn at the page from which the request was
    // made.
    page_ = warehouse_.pageNum();
    std::vector<std::string> idx;
    // The server gets the entries' own indexes, not their places in the list, joined as in
    // "4,7,9".
    for (const std::int64_t saved : m_saveIdxs) idx.push_back(std::to_string(saved));
    CommonFunc::loadScreenIndicator(true);
    const char* refused = mode_ == Mode::One ? "myHomeWarehouseValuables#670" : "myHomeWarehouseValuablesBundle#505";
    command("saved_item.receive", {{"idx", join(idx, ",")}})
        .otherwise(T::_(refused), bind(&ValuablesPopup::refetch))
        .send(bind(&ValuablesPopup::getRequestMoveItem));
}

void ValuablesPopup::getRequestMoveItem(const Json& reply) {
    Hide();
    const bool over = reply["over"].asBool(false);
    if (mode_ == Mode::One) {
        // Returns before the removal: the entry was not received and must stay in the held list.
        if (over) return showError(T::_("myHomeWarehouseValuables#644"), bind(&ValuablesPopup::relist));
        // Two entries of one index: only the later one goes.
        page_ = removeSavedItems(warehouse_, m_saveIdxs, false);
        showMessage(T::_("myHomeWarehouseValuables#629"));
        return relist();
    }
    // For a page the reply decides what goes, not `m_saveIdxs`, as the server may have taken just
    // some of the entries.
    const std::vector<std::int64_t> received = receivedIndexes(reply);
    page_ = removeSavedItems(warehouse_, received, true);
    if (received.empty()) return showError(T::_("myHomeWarehouseValuablesBundle#483"), bind(&ValuablesPopup::relist));
    // Some entries came through. With `over` set the text gives no count; otherwise it says how
    // many were received.
    showMessage(over ? T::_("myHomeWarehouseValuablesBundle#470")
                     : T::_("myHomeWarehouseValuablesBundle#459", received.size()));
    relist();
}

void ValuablesPopup::relist() {
    refreshValuablesTab(warehouse_, page_);
}

void ValuablesPopup::refetch() {
    Hide();
    warehouse_.reloadSavedItems(0);
}

} // namespace grelo
