#pragma once

#include <optional>

#include "localserver/core/call.h"

namespace grelo::server {

/// The next step of the friend-slot ladder that a user may buy.
struct FriendSpaceOffer {
    int grade = 0;
    /// The bought capacity once it is taken.
    int cap = 0;
    int price = 0;
};

/// How many friends a user may have: `cap` is bought, `pow` comes with the marriage level.
struct FriendSlots {
    int cap = 0;
    int pow = 0;
    int grade = 0;
    /// Nothing at the top of the ladder.
    std::optional<FriendSpaceOffer> next;

    int total() const { return cap + pow; }
};

FriendSlots friendSlots(Call& call, UserId user);

} // namespace grelo::server
