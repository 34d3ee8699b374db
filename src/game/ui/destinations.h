#pragma once

#include "game/data/kinds.h"
#include "game/data/screen_kinds.h"

// Scene changes that first leave a choice for the next scene to read.
namespace grelo {

void goToShop(ShopKind kind = ShopKind::None, ShopTabKind tab = ShopTabKind::New);
void goToGoldShop();
void goToQuests();
void goToGacha();
void goToRankings();
void goToGiftBox();
void goToWarehouse(WarehouseKind tab);
/// The player's room.
void goToRoom();
void goToClothes();
void goToInteriorEditor();
void goToFriendList();
void goToNotices();
void goToCoupleRoom(LivingKind tab);
void goToBoard(BBSKind kind, int user);
/// With 0 it is the profile of the user who is selected already. `from` is the list that its way-back button
/// leads to.
void goToProfile(int user, ProfileKind from = ProfileKind::None);
/// Where a profile opened from that tab of the friend scene leads back to.
ProfileKind profileKindOf(FriendKind tab);

/// `user` is the owner, or either one of a couple.
void goToFarm(FarmType kind, int user);
void goToOwnFarm(FarmType kind);
/// The server picks one that does not belong to `leftUser`.
void goToRandomFarm(FarmType kind, int leftUser);

} // namespace grelo
