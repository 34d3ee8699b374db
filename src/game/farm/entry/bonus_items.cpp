// The entry items that hand over the day's bonuses.

#include <algorithm>

#include "game/bonuses/farm_login_bonus_calendar.h"
#include "game/bonuses/farm_login_bonus_steps.h"
#include "game/core/text.h"
#include "game/farm/entry/entry_host.h"
#include "game/farm/entry/entry_items.h"
#include "game/farm/results/farm_daily_pack_result.h"

namespace grelo::EntryItems {
namespace {

// Gives the first record of the wanted type, or else the last one in the list. The list must not
// be empty, which `hasLoginBonus` ensures. The result refers into the list.
const LoginBonusInfo& getLoginBonusInfoPriority(const std::vector<LoginBonusInfo>& list, int type) {
    const auto found = std::ranges::find(list, type, &LoginBonusInfo::type);
    return found == list.end() ? list.back() : *found;
}

LoginBonusPopup* popupFor(const EntryHost& farm, int type) {
    switch (type) {
    case LoginBonusInfo::totalDays: return farm.windows().farmLoginBonusTotal.get();
    case LoginBonusInfo::consecutiveDays: return farm.windows().farmLoginBonusSeries.get();
    case LoginBonusInfo::calendar: return farm.windows().farmLoginBonusCalendar.get();
    default: return nullptr;
    }
}

bool hasLoginBonus(const EntryHost& farm) {
    return !farm.report().loginBonusList.empty();
}

// Presents one record per call; the entry checks come back while the list still holds others.
Task setLoginBonusData(EntryHost& farm) {
    // A copy, because the texts are written into it and the erasure below shifts the list's
    // elements while still comparing with it.
    LoginBonusInfo record = getLoginBonusInfoPriority(farm.report().loginBonusList, LoginBonusInfo::totalDays);
    fillRewardTexts(record, "CheckFarmPopup#483", "CheckFarmPopup#490");

    // A type without a window is not shown, but its records are still erased, or the item would
    // stay pending for ever.
    if (LoginBonusPopup* popup = popupFor(farm, record.type)) {
        const bool fillsScreen = record.type == LoginBonusInfo::calendar;
        if (fillsScreen) farm.showMenuView(false);
        popup->show(record);
        co_await presentPopup(farm, *popup);
        if (fillsScreen) farm.showMenuView(true);
    }
    // A total-days record that is left now was fetched by the calendar, and has been seen.
    std::erase_if(farm.report().loginBonusList, [&record](const LoginBonusInfo& other) {
        // With consecutive and calendar records in that order, the first call falls back to the
        // last, the calendar, and removes it; the second shows the consecutive one and leaves the
        // list empty.
        return other.type == record.type || other.type == LoginBonusInfo::totalDays;
    });
}

bool hasDailyPack(const EntryHost& farm) {
    return !farm.report().dailyPackResult.empty();
}

Task setDailyPackResult(EntryHost& farm) {
    // Emptying the report before the wait means the pack is no longer pending, even if the task is
    // stopped meanwhile.
    farm.windows().farmDailyPackResult->show(std::exchange(farm.report().dailyPackResult, {}));
    co_await presentPopup(farm, *farm.windows().farmDailyPackResult);
}

} // namespace

const EntryItem loginBonus{hasLoginBonus, setLoginBonusData};
const EntryItem dailyPack{hasDailyPack, setDailyPackResult};

} // namespace grelo::EntryItems
