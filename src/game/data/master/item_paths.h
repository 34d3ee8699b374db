#pragma once

#include <string>

#include "game/data/kinds.h"

namespace grelo {

/// Medium pictures stand on the farm or the figure; small ones are icons.
enum class TextureSizeKind { M, S };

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

/// The same pictures below the game server's image folder. `ext_flg` adds ".png" and the version.
std::string getServerItemResourceName(ItemKind kind, int id, int sub_id, int version = 0, bool ext_flg = true);

} // namespace CommonFunc
} // namespace grelo
