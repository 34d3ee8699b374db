/*
 * Turns a farm's bonuses and the server's events into a list of lines, each with a kind, a text
 * and the time it ends. `runningEffects` first drops the events outside their period, then lets
 * one helper per group append to the same list, so the order of the calls is the order of the
 * lines. A helper whose effect is not running appends nothing. Bonus rates come in thousandths,
 * event factors in percent.
 */
#include "game/farm/bars/running_effects.h"

#include <algorithm>

#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"

namespace grelo {
namespace {

using Effects = std::vector<EvStatusEff>;
using enum EventKind;

/// An event that multiplies one gain.
struct Multiplier {
    EventKind kind;
    const char* key;
    std::string (*gain)();
};

// Each kind stands here once, as the search takes the first match. Only events whose text needs
// just a name and a factor fit; the others have their own branches in `addOtherEvent`.
constexpr Multiplier multipliers[] = {
    {FSBBSWrite, "EventStatusEffectPop#624", AppDefine::FRIENDSHIP_NAME},
    {FSBBSGood, "EventStatusEffectPop#629", AppDefine::FRIENDSHIP_NAME},
    {FSBless, "EventStatusEffectPop#644", AppDefine::FRIENDSHIP_NAME},
    {FSFarmAct, "EventStatusEffectPop#649", AppDefine::FRIENDSHIP_NAME},
    {FSAvaGood, "EventStatusEffectPop#654", AppDefine::FRIENDSHIP_NAME},
    {FSRakingVote, "EventStatusEffectPop#659", AppDefine::FRIENDSHIP_NAME},
    {FSChatWrite, "EventStatusEffectPop#664", AppDefine::FRIENDSHIP_NAME},
    {AEPlow, "EventStatusEffectPop#669", AppDefine::EXP_FARM_NAME},
    {AESeed, "EventStatusEffectPop#674", AppDefine::EXP_FARM_NAME},
    {AEWater, "EventStatusEffectPop#679", AppDefine::EXP_FARM_NAME},
    {AEWorm, "EventStatusEffectPop#684", AppDefine::EXP_FARM_NAME},
    {AEBird, "EventStatusEffectPop#689", AppDefine::EXP_FARM_NAME},
    {AEHarvest, "EventStatusEffectPop#694", AppDefine::EXP_FARM_NAME},
};

constexpr int wholePercent = 100;

float factorOfPercent(int percent) {
    // The cast comes before the division, which would otherwise cut 150 percent to 1 instead of
    // 1.5.
    return static_cast<float>(percent) / wholePercent;
}

// A rate is a gain on top of the whole: 250 gives 1.25 and 0 gives 1.
float factorOfBonus(int thousandths) {
    return static_cast<float>(1000 + thousandths) / 1000;
}

// Strict, so a bonus is over in the very second of its expiry.
bool isAhead(const std::string& expiry) {
    return CommonFunc::getServerRequestTime() < CommonFunc::setDateTime(expiry);
}

/// This list still shows an event in its very last second.
bool isListed(const EventInfo& event) {
    const DateTime now = CommonFunc::getServerRequestTime();
    return CommonFunc::setDateTime(event.stDttm) <= now && now <= CommonFunc::setDateTime(event.edDttm);
}

void addHarvestUp(Effects& list, const FarmBonuses& bonuses) {
    const bool boosted = bonuses.eventHarvestUpRate > 0 && isAhead(bonuses.eventHarvestUpExpiry);
    // A permanent 100 and a running boost of 200 add up to 300, shown as a factor of 1.3. A
    // negative permanent rate counts as 0, and a boost that has run out is left out.
    const int rate = std::max(bonuses.harvestUpRate, 0) + (boosted ? bonuses.eventHarvestUpRate : 0);
    if (rate == 0) return;
    // The sum carries the boost's expiry; the permanent part alone has no end, hence the empty
    // string.
    list.push_back({ObjectHarvest,
                    T::_("EventStatusEffectPop#512", AppDefine::ITEM_KIND_OBJECT_NAME(), factorOfBonus(rate)),
                    boosted ? bonuses.eventHarvestUpExpiry : ""});
}

void addApCost(Effects& list, const EventInfo& event) {
    // At 100 percent the cost is unchanged and no line is due; 50 takes the first text, 150 the
    // second.
    if (event.kind != FarmActHp || event.param0 == wholePercent) return;
    list.push_back({FarmActHp,
                    event.param0 < wholePercent ? T::_("EventStatusEffectPop#546", event.param0)
                                                : T::_("EventStatusEffectPop#547", event.param0),
                    event.edDttm});
}

void addDecorationBoosts(Effects& list, const FarmBonuses& bonuses) {
    const std::string decorations = AppDefine::ITEM_KIND_OBJECT_NAME();
    if (bonuses.eventCostDownRate > 0 && isAhead(bonuses.eventCostDownExpiry)) {
        // Thousandths to percent: 125 becomes 12.5.
        const float percent = static_cast<float>(bonuses.eventCostDownRate) / 10;
        list.push_back(
            {ObjectFAH, T::_("EventStatusEffectPop#564", decorations, percent), bonuses.eventCostDownExpiry});
    }
    if (bonuses.eventFriendshipUpRate > 0 && isAhead(bonuses.eventFriendshipUpExpiry)) {
        const float factor = factorOfBonus(bonuses.eventFriendshipUpRate);
        list.push_back({ObjectFriendship,
                        T::_("EventStatusEffectPop#580", decorations, AppDefine::FRIENDSHIP_NAME(), factor),
                        bonuses.eventFriendshipUpExpiry});
    }
}

void addOtherEvent(Effects& list, const EventInfo& event) {
    const auto add = [&](std::string message) { list.push_back({event.kind, std::move(message), event.edDttm}); };
    const float factor = factorOfPercent(event.param0);
    const AppGameData& game = AppFunc::getGameData();

    // One line for each crop of the event, with the crop's own percent; the event's `param0` plays
    // no part here.
    if (event.kind == CropHarvest || event.kind == CropSale) {
        const char* key = event.kind == CropHarvest ? "EventStatusEffectPop#705" : "EventStatusEffectPop#717";
        for (const EventCropInfo& crop : game.m_eventCropInfo) {
            if (crop.eventId == event.id)
                add(T::_(key, game.getCropData(crop.cropId).name, factorOfPercent(crop.param0)));
        }
    } else if (event.kind == FSPresent) {
        add(T::_("EventStatusEffectPop#634", AppDefine::PRESENT_NAME(), AppDefine::FRIENDSHIP_NAME(), factor));
    } else if (event.kind == ProposeFS) {
        add(T::_("EventStatusEffectPop#723", AppDefine::FRIENDSHIP_NAME(), event.param0));
    } else if (const auto* row = std::ranges::find(multipliers, event.kind, &Multiplier::kind);
               row != std::end(multipliers)) {
        // Kinds without a row, such as `FarmActHp`, get no line here, so `addApCost` alone reports
        // those.
        add(T::_(row->key, row->gain(), factor));
    }
}

} // namespace

FarmBonuses FarmBonuses::own() {
    const ShownFarm& farm = AppFunc::getUserData();
    // Filled by position, so the order must follow the fields of `FarmBonuses`.
    return {farm.m_MYharvestUpRate,           farm.m_MYeventHarvestUpRate,  farm.m_MYeventHarvestUpExpiry,
            farm.m_MYeventCostDownRate,       farm.m_MYeventCostDownExpiry, farm.m_MYeventFriendshipUpRate,
            farm.m_MYeventFriendshipUpExpiry, farm.m_MYdivorceBonusExpiry};
}

Effects runningEffects(const FarmBonuses& bonuses) {
    // A copy, because the next step erases from it and the shared game data must keep its events.
    std::vector<EventInfo> events = AppFunc::getGameData().m_eventInfo;
    std::erase_if(events, std::not_fn(isListed));

    Effects list;
    if (isAhead(bonuses.divorceBonusExpiry)) {
        list.push_back({None, T::_("EventStatusEffectPop#498"), bonuses.divorceBonusExpiry});
    }
    addHarvestUp(list, bonuses);
    for (const EventInfo& event : events) addApCost(list, event);
    addDecorationBoosts(list, bonuses);
    for (const EventInfo& event : events) addOtherEvent(list, event);
    return list;
}

} // namespace grelo
