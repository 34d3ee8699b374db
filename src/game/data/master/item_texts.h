#pragma once

#include <string>

#include "game/data/kinds.h"

namespace grelo {

struct ItemInfo;

/// The words for anything a player can hold. An unknown kind or id gives an empty text.
namespace CommonFunc {

/// With `rank`, a crop's name is followed by its rank.
std::string getItemName(ItemKind kind, int id, bool rank = false);
/// A crop's name followed by the unit word of its rank; any other item's name alone.
std::string getItemNameWithRankUnit(ItemKind kind, int id);
/// An amount with its unit.
std::string getItemNum(ItemKind kind, int num, int id);
/// Whether the amount of `getItemNum` names the thing as well, as "500金幣" does: no name is to stand before it.
bool amountNamesItem(ItemKind kind);
std::string getItemExplanation(ItemKind kind, int id);
/// The name of the item's category within its kind, such as "fruit" or "hair".
std::string getItemKindName(ItemKind kind, int id);
/// Only the avatar categories have short names.
std::string getItemKindNameFromCategory(ItemKind kind, int category, bool shortNameFlg = false);
/// The count on an item's icon. Money shows none.
std::string getHaveItemNumTexture(ItemKind kind, int num);
/// A reward in one line.
std::string setLoginBonusItemText(const ItemInfo& item);

std::string getMarriageStatsuName(int selectId);

} // namespace CommonFunc
} // namespace grelo
