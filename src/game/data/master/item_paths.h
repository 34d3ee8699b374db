#pragma once

#include <string>

#include "game/data/kinds.h"

namespace grelo {

/// Medium pictures stand on the farm or the figure; small ones are icons.
enum class TextureSizeKind { M, S };

/// What a downloaded picture shows. The ground, the sky and the weather lie with the crops.
enum class BuildItemKind { CROP, OBJECT, AVATAR, ITEM, FARMBG, SKY, WEATHER, INTERIOR };

/// Where the pictures of items lie, relative to the download cache. `ext_flg` adds ".png".
namespace CommonFunc {

/// Only small pictures differ by rank.
std::string getCropTexturePath(int id, TextureSizeKind size, CropRankEnum rank, bool ext_flg = true);
std::string getObjectTexturePath(int id, TextureSizeKind size, bool ext_flg = true);
std::string getAvatarTexturePath(int id, TextureSizeKind size, int subId = 0, bool ext_flg = true);
std::string getInteriorTexturePath(int id, TextureSizeKind size, bool ext_flg = true);
std::string getItemTexturePath(int id, TextureSizeKind size, bool ext_flg = true);
/// Money, gold, tickets and sets. A gacha ticket without a picture of its own gets the common one.
std::string getItemOtherTexturePath(int id, ItemKind kind, TextureSizeKind size, bool ext_flg = true);

/// The full path of a downloaded picture, by the names that the download itself gives them: no sub id, and only a
/// small crop picture differs by rank.
std::string getDlTexturePath(int id, BuildItemKind item, TextureSizeKind size, CropRankEnum rank);

/// The same pictures below the game server's image folder. `ext_flg` adds ".png" and the version.
std::string getServerItemResourceName(ItemKind kind, int id, int sub_id, int version = 0, bool ext_flg = true);

} // namespace CommonFunc
} // namespace grelo
