/*
 * Works out how many entries to offer, what they cost and what a card says and does. These
 * functions keep no state; entryState expects the count that ReturnApplyableNumber gave for the
 * same sweepstakes.
 */
#include "game/shop/sweepstakes/sweepstakes_rules.h"

#include <algorithm>

#include "game/core/define_names.h"
#include "game/core/text.h"

namespace grelo {

std::int64_t ReturnApplyableNumber(std::int64_t held, const SweepInfo& sweep) {
    // A price of zero or less offers nothing, which also keeps the division from a zero divisor.
    const std::int64_t affordable = sweep.apply_prize > 0 ? held / sweep.apply_prize : 0;
    // A limit below zero counts as none: the cap of ten holds for every entry action.
    if (sweep.apply_num_limit <= 0) return std::min(affordable, APPLY_MAX_NUM);
    // Holding 950 at a price of 100 pays for 9; with a limit of 5 and 2 entries made, 3 are
    // offered. The result falls below zero when more entries were made than the limit allows, so
    // test for less than 1 and not for 0.
    return std::min({affordable, std::int64_t{sweep.apply_num_limit} - sweep.apply_num, APPLY_MAX_NUM});
}

bool paysInGold(const SweepInfo& sweep) {
    return sweep.apply_type != 0;
}

std::string currencyName(const SweepInfo& sweep) {
    return paysInGold(sweep) ? AppDefine::GOLD_NAME() : AppDefine::MONEY_NAME();
}

std::int64_t priceOf(const SweepInfo& sweep, std::int64_t entries) {
    return std::int64_t{sweep.apply_prize} * entries;
}

EntryState entryState(const SweepInfo& sweep, std::int64_t offered) {
    const int made = sweep.apply_num;
    const int limit = sweep.apply_num_limit;
    EntryState state;
    // Later tests overwrite the text. The last two exclude each other, since reaching a limit
    // above zero takes at least one entry.
    state.text = made != 0 ? T::_("SweepstakesMain#591", made) : T::_("SweepstakesMain#587");
    if (limit > 0 && made >= limit) state.text = T::_("SweepstakesMain#598");
    if (made < 1 && offered < 1) state.text = T::_("SweepstakesMain#612", currencyName(sweep));

    if (offered < 1) state.button = paysInGold(sweep) ? EntryState::Button::GoldShop : EntryState::Button::None;
    // Too little gold alone does not disable the button, as it then leads to the shop; a reached
    // limit does, in either currency.
    state.disabled = state.button == EntryState::Button::None || (limit >= 1 && made >= limit);
    return state;
}

} // namespace grelo
