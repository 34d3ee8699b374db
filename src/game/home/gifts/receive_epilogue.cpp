/*
 * Holds the steps that follow a receipt, shared by the pop-ups that receive things. A caller reads
 * the received ids from the reply, removes them from the user's local list, which also yields the
 * page to show, and then refreshes the tab at that page. Queued staging can be started last.
 */
#include "game/home/gifts/receive_epilogue.h"

#include <algorithm>

#include "engine/base/fault.h"
#include "game/core/staging_player.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/ui/app_manager.h"

namespace grelo {
namespace {

constexpr int perPage = 10;

// With `everyMatch`, each entry whose idx is listed goes. Without it, each listed id removes one
// entry, the last in the list first: for idx values 5, 5, 7 and the id 5, only the second 5 goes.
template <class Entry>
void removeFromEnd(std::vector<Entry>& list, const std::vector<std::int64_t>& indexes, bool everyMatch) {
    std::vector<std::int64_t> left = indexes;
    for (auto entry = list.size(); entry-- > 0;) {
        const auto found = std::ranges::find(left, static_cast<std::int64_t>(list[entry].idx));
        if (found == left.end()) continue;
        if (!everyMatch) left.erase(found);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(entry));
    }
}

} // namespace

std::vector<std::int64_t> receivedIndexes(const Json& reply) {
    std::vector<std::int64_t> received;
    const Json list = reply["received"];
    // A reply without the list counts as nothing received.
    if (!list.isArray()) return received;
    for (const Json& entry : list) {
        try {
            received.push_back(entry.asInt64());
        } catch (const Fault&) {
            // What the server cannot have received is left in the list.
        }
    }
    return received;
}

int pageWithin(int page, std::size_t entries) {
    // Rounds up: 21 entries make 3 pages and 20 make 2, so page 2, counted from 0, falls back to
    // 1. An empty list gives page 0.
    const int pages = static_cast<int>((entries + perPage - 1) / perPage);
    return pages < page + 1 ? std::max(0, pages - 1) : page;
}

int removePresents(const WarehouseLink& warehouse, const std::vector<std::int64_t>& received) {
    // The tab pages the presents that pass its filter.
    const auto left = std::ranges::count_if(warehouse.shownGifts(), [&received](const UserGift& gift) {
        return std::ranges::count(received, gift.idx) == 0;
    });
    AppUserData& user = AppFunc::getUserData();
    removeFromEnd(user.m_gift, received, true);
    // The stored count has to follow the list, which is shortened only locally here.
    user.m_user.presentNum = static_cast<int>(user.m_gift.size());
    return pageWithin(warehouse.pageNum(), static_cast<std::size_t>(left));
}

void refreshGiftTab(WarehouseLink& warehouse, int page) {
    // If more is listed than is held locally, a redraw would leave gaps, so the page is fetched
    // instead.
    if (warehouse.moreListed()) return warehouse.reloadPresents(page);
    warehouse.redraw(page);
}

int removeSavedItems(const WarehouseLink& warehouse, const std::vector<std::int64_t>& received, bool everyMatch) {
    auto& saved = AppFunc::getUserData().m_savedItem;
    removeFromEnd(saved, received, everyMatch);
    // Pages by the whole list, with no filter as for the presents.
    return pageWithin(warehouse.pageNum(), saved.size());
}

void refreshValuablesTab(WarehouseLink& warehouse, int page) {
    if (warehouse.moreListed()) return warehouse.reloadSavedItems(page);
    warehouse.redraw(page);
}

void startQueuedStaging() {
    StagingPlayer& staging = appManager().StagingPlayerObj;
    // Callers may come here with nothing queued or while a stage is playing; neither may trigger a
    // new start.
    if (!staging.IsEmptyStagingList() && !staging.IsPlayStage()) appManager().StagingAction();
}

} // namespace grelo
