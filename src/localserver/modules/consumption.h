#pragma once

#include "localserver/modules/inventory.h"

namespace grelo::server {

/// What gold was spent on, as the spending list names it.
enum class ConsumeType {
    ShopProduct = 10,
    GachaProduct = 20,
    GachaStep = 21,
    ApRecovery = 30,
    FarmLevelUp = 40,
    FriendSpaceUpgrade = 50,
    HouseUpgrade = 60,
    ItemCapacityExtension = 70,
    FarmFieldExtension = 80,
    ContestTicket = 90,
    ContestSeriousYell = 91,
    DecDivorce = 110,
    LotteryApply = 130,
    ChangeName = 140,
};

/// Takes the price and writes it in the user's spending list, with `info`, the goods as the list shows them. False, and
/// nothing changes, when the user holds too few.
bool pay(Call& call, UserId user, const Item& price, ConsumeType purpose, const Json& info = Json());
/// Writes a spending that was paid for otherwise, or long ago.
void logSpending(Call& call, UserId user, const Item& price, ConsumeType purpose, const Json& info, Time spent);

} // namespace grelo::server
