#pragma once

#include <cstdint>

#include "game/data/kinds.h"

namespace grelo {

struct AppItem;

/// What items are worth to the player.
namespace CommonFunc {

/// How many the player holds; 0 for kinds that are not kept in the warehouse.
int getHaveItemNum(ItemKind kind, int id);
/// What one sells for now, at least 1; -1 for a kind that cannot be sold.
std::int64_t getItemSaleVale(ItemKind kind, int id);
bool checkSaleItem(ItemKind kind, int id);
/// Whether the player's strength or intelligence is near enough to what a seed or decoration needs for the shop to
/// offer it.
bool checkShopUserNeedSkill(int id, ItemKind kind);

/// The AP that `itemNum` of a support item recover, however little is missing.
int getItemRecoverNum(const AppItem& item, int itemNum, int apMax);
float getItemRecoverFloatNum(const AppItem& item, int itemNum, int apMax);
/// The fewest items of `recoverHp` each that fill the missing AP.
int getItemRecoverUseMaxNum(int apMax, int apNow, float recoverHp);

} // namespace CommonFunc
} // namespace grelo
