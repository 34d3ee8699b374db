#pragma once

#include <cstdint>
#include <string>

#include "game/data/records/sweepstakes.h"

namespace grelo {

/// The most entries that one tap buys.
inline constexpr std::int64_t APPLY_MAX_NUM = 10;

/// How many entries one entry action offers, from what the player holds of the sweepstakes' currency: what the
/// holding pays for, within the entry limit and never more than ten. Nothing or less means none.
std::int64_t ReturnApplyableNumber(std::int64_t held, const SweepInfo& sweep);

bool paysInGold(const SweepInfo& sweep);
std::string currencyName(const SweepInfo& sweep);
/// The price of that many entries.
std::int64_t priceOf(const SweepInfo& sweep, std::int64_t entries);

/// What a card says of the player's entries, and what its button does.
struct EntryState {
    enum class Button {
        Apply,    ///< opens the confirmation
        GoldShop, ///< too little gold: to the premium-currency page
        None,     ///< too little money
    };
    std::string text;
    Button button = Button::Apply;
    /// Shown in its disabled face, without a tap; a disabled gold-shop button still leads to the shop.
    bool disabled = false;
};

EntryState entryState(const SweepInfo& sweep, std::int64_t offered);

} // namespace grelo
