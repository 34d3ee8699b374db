// The entry items that only tell the player something.

#include <algorithm>

#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/couple/spouse_harvest_result.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/entry/entry_host.h"
#include "game/farm/entry/entry_items.h"
#include "game/farm/entry/farm_pop_up.h"
#include "game/farm/entry/typhoon_popup.h"
#include "game/net/command.h"
#include "game/shop/farm_sweepstakes_result.h"
#include "game/ui/config_file_setting.h"
#include "game/ui/sound_player.h"

namespace grelo::EntryItems {
namespace {

bool hasSweepstakesResult(const EntryHost& farm) {
    return !farm.report().resultSweepstakesList.empty();
}

Task setSweepstakesResult(EntryHost& farm) {
    // The list moves into the window and leaves the report empty, so the item is no longer pending
    // before the player has closed anything.
    farm.windows().farmSweepstakesResult->show(std::exchange(farm.report().resultSweepstakesList, {}));
    co_await presentPopup(farm, *farm.windows().farmSweepstakesResult);
}

bool hasTyphoon(const EntryHost& farm) {
    return farm.report().typhoonInfo.num > 0;
}

Task setTyphoonData(EntryHost& farm) {
    farm.windows().typhoonPopup->show(std::exchange(farm.report().typhoonInfo, {}));
    co_await presentPopup(farm, *farm.windows().typhoonPopup);
}

bool hasAchievement(const EntryHost& farm) {
    // Status 1 marks an achievement that still has to be announced; announceAchievement turns it
    // into 2.
    return std::ranges::find(farm.report().machicomList, 1, &MachicomInfo::status) != farm.report().machicomList.end();
}

/// The server's "already announced" leaves it as announced as a success does.
Task announceAchievement(EntryHost& farm) {
    std::vector<MachicomInfo>& list = farm.report().machicomList;
    // Takes the first entry with status 1: statuses 2, 1, 1 give index 1 and end as 2, 2, 1. There
    // must be such an entry, since otherwise the index would be the list's size.
    const auto index = std::ranges::find(list, 1, &MachicomInfo::status) - list.begin();
    co_await itemCommand(matchmakingAchievement, "machicom.achieve").with("no", list[index].kind).accept(1);
    list[index].status = 2;
}

bool hasSavings(const EntryHost&) {
    const FarmCouple& couple = AppFunc::getUserData().m_farmCouple;
    // Either kind of savings is enough, so a harvest of experience alone still opens the window,
    // though without the money effect.
    return couple.savingsExp > 0 || couple.savingsMoney > 0;
}

std::string spouseName(const EntryHost& farm) {
    // This text stands in when the report lists no owner but the player.
    std::string name = T::_("CheckFarmPopup#1320");
    for (const FarmOwnerUser& owner : farm.report().farmOwnerList) {
        if (owner.userId != AppFunc::getUserData().m_user.id) name = owner.name;
    }
    return name;
}

Task setSpouseHarvestResult(EntryHost& farm) {
    FarmCouple& couple = AppFunc::getUserData().m_farmCouple;
    // Both savings are zeroed before the window opens, which ends the pending state. The amount is
    // kept aside for the window and the effect.
    const std::int64_t money = std::exchange(couple.savingsMoney, 0);
    couple.savingsExp = 0;
    farm.windows().spouseHarvestResult->show(spouseName(farm), money);
    if (money > 0) {
        farm.showMoneyEffect();
        playSE("sale");
    }
    co_await presentPopup(farm, *farm.windows().spouseHarvestResult);
}

bool hasNewPresent(const EntryHost&) {
    const std::string& latest = AppFunc::getUserData().m_user.lastPresentDttm;
    const std::string announced = AppFunc::getGameData().m_popupData.presentTime.value_or("");
    // The comparison is strict, so equal times mean that the present has been announced. With no
    // announced time yet, epochDttm takes its place and the first present counts as new.
    return !latest.empty() &&
           CommonFunc::setDateTime(announced.empty() ? epochDttm : announced) < CommonFunc::setDateTime(latest);
}

Task setPopUpData(EntryHost& farm) {
    playSE("present");
    // The time is recorded before the window opens, because its link to the gift box may leave the
    // scene, and the present would then be announced again.
    AppFunc::getGameData().m_popupData.presentTime = AppFunc::getUserData().m_user.lastPresentDttm;
    ConfigFileSetting::setPopupData();
    // The window must be open before setinfo, which writes to widgets that InitView creates.
    farm.windows().farmPopUp->open();
    farm.windows().farmPopUp->setinfo(
        {T::_("CheckFarmPopup#908", AppDefine::PRESENT_NAME()), FarmPopUpData::presentLink});
    co_await presentPopup(farm, *farm.windows().farmPopUp);
}

} // namespace

const EntryItem sweepstakesResult{hasSweepstakesResult, setSweepstakesResult};
const EntryItem typhoon{hasTyphoon, setTyphoonData};
const EntryItem spouseHarvest{hasSavings, setSpouseHarvestResult};
const EntryItem newPresent{hasNewPresent, setPopUpData};
const EntryItem matchmakingAchievement{hasAchievement, announceAchievement};

} // namespace grelo::EntryItems
