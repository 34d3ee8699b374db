/*
 * Chooses what a loaded farm presents to the player and presents it piece by piece. The kind of
 * farm selects a table, and after each item the search starts again at the top, so something that
 * has become pending meanwhile still takes its place by rank. Level-ups from a quest take another
 * path: they are armed in CheckFarmShow and played by the farm.
 */
#include "game/farm/entry/check_farm_popup.h"

#include <algorithm>
#include <span>

#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/entry/entry_host.h"
#include "game/farm/entry/entry_items.h"
#include "game/levels/check_farm_show.h"
#include "game/ui/app_manager.h"

namespace grelo {
namespace {

using namespace EntryItems;
using Order = std::span<const EntryItem* const>;

// The position is the priority: the first item that is pending and not refused is presented next.
constexpr const EntryItem* singleFarmOrder[] = {
    &comebackBonus,          //
    &loginBonus,             //
    &dailyPack,              //
    &sweepstakesResult,      //
    &reviewGuide,            //
    &privateNotice,          //
    &quest,                  //
    &newNotices,             //
    &keptNotices,            //
    &readReport,             //
    &divorceApproval,        //
    &typhoon,                //
    &stagings,               //
    &farmPoint,              //
    &levelUpElsewhere,       //
    &newPresent,             //
    &matchmakingAchievement, //
};

constexpr const EntryItem* coupleFarmOrder[] = {
    &pendingDivorce, //
    &spouseHarvest,  //
    &stagings,       //
    &farmPoint,      //
    &levelUpShows,   //
    &quest,          //
    &newPresent,     //
};

constexpr const EntryItem* friendFarmOrder[] = {&stagings};

// A selected user of 0 counts as the player. Resort farms and other people's couple farms get an
// empty order, so their checks end at once.
Order orderOf(const EntryHost& farm) {
    const int owner = AppFunc::getGameData().m_selectUserId;
    const bool own = owner == 0 || owner == AppFunc::getUserData().m_user.id;
    if (farm.kind() == FarmType::Single) return singleFarmOrder;
    if (farm.kind() == FarmType::Friend) return friendFarmOrder;
    if (farm.kind() == FarmType::Couple && own) return coupleFarmOrder;
    return {};
}

// Pending states are asked afresh on each call. An item must therefore stop being pending or enter
// the refused ones when presented, or it would come up again without end.
const EntryItem* nextItem(const EntryHost& farm) {
    const Order order = orderOf(farm);
    const auto found = std::ranges::find_if(
        order, [&farm](const EntryItem* item) { return !refusedItems().contains(item) && item->isPending(farm); });
    return found == order.end() ? nullptr : *found;
}

} // namespace

Task CheckFarmPopup::checkMyPagePopup() {
    while (const EntryItem* item = nextItem(parentBase)) {
        appManager().isActiveFarmMask(false);
        appManager().clearTips();
        co_await item->present(parentBase);
        // An item that has reloaded the farm has stopped this task, which ends here.
        co_await nextFrame();
    }
    // Reached only when nothing is left. A task stopped by a reload does not get here, so it
    // leaves the refusals in place.
    refusedItems().clear();
}

bool CheckFarmPopup::setLevelUpShow() {
    if (!m_levelUpFlg && !m_coupleLevelUpFlg) return false;
    CheckFarmShow& shows = *parentBase.windows().checkShow;
    // Must come before the arming, since it drops every pending show, field levels and marriage
    // gains included.
    shows.setClear();
    // The flags are lowered as they are read, so a later call without new level-ups answers false.
    if (std::exchange(m_levelUpFlg, false)) shows.armLevelUp();
    if (std::exchange(m_coupleLevelUpFlg, false)) shows.armCoupleLevelUp();
    parentBase.playShows();
    return true;
}

} // namespace grelo
