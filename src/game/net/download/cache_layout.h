#pragma once

#include <string>

#include "engine/io/enum_names.h"
#include "game/data/kinds.h"
#include "game/data/master/item_paths.h"

namespace grelo {

/// The kind of a downloadable resource. It has the number of its ItemKind.
enum class DataKind {
    Init = -1,
    Crop = 0,
    Object = 1,
    Avatar = 2,
    Item = 3,
    Money = 4,
    Gold = 5,
    GachaTicket = 7,
    Algt = 12,
    ItemSet = 15,
    Gold_Chip = 20,
    Interior = 22,
    Transition = 90,
};
GRELO_ENUM_NAMES(DataKind, Init, Crop, Object, Avatar, Item, Money, Gold, GachaTicket, Algt, ItemSet, Gold_Chip,
                 Interior, Transition)

enum class FileCategory { None = -1, Small, Middle, Animation };

/// A kind without resources of its own counts as Avatar, in both directions.
DataKind getItemKindToDataKind(ItemKind kind);
ItemKind getDataKindToItemKind(DataKind kind);

/// The kind's folder, with its "/", in the cache and on the resource server. Some kinds have none.
std::string getKindDirectoryName(DataKind kind);
/// The absolute path of a cache folder, with its "/".
std::string getLocalResoucePath(FileCategory fileType, DataKind kind);
/// The absolute path of an item's animation, or of its picture in `size`. Empty for a file that cannot exist.
std::string getFilePath(FileCategory fileCategory, TextureSizeKind size, DataKind kind, int id, int subId);

} // namespace grelo
