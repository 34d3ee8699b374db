/*
 * Maps a resource's kind, id and size to its place in the cache. A path starts at cacheRoot:
 * folders add the kind's directory and a size folder, animations add a file name to such a folder,
 * and pictures take the rest from the CommonFunc helpers. The conversions between item kinds and
 * data kinds rest on both enums using the same numbers.
 */
#include "game/net/download/cache_layout.h"

#include <fmt/format.h>

#include "engine/io/folders.h"
#include "game/core/define_resources.h"

namespace grelo {
namespace {

using namespace AppDefine;

const char* sizeFolder(FileCategory category) {
    switch (category) {
    case FileCategory::Small: return S_TEX_FOLDER_NAME;
    case FileCategory::Middle: return M_TEX_FOLDER_NAME;
    case FileCategory::Animation: return ANIMATION_FOLDER_NAME;
    default: return "";
    }
}

std::string cacheRoot() {
    return folders().data().string() + TEXTURE_PATH;
}

std::string animationPath(DataKind kind, int id) {
    const std::string folder = getLocalResoucePath(FileCategory::Animation, kind);
    switch (kind) {
    // Zeros pad the id to a minimum width that differs by kind: object 42 gives
    // object_0000042.vordex, avatar 42 gives avatar_00000042_0.vordex.
    case DataKind::Object: return fmt::format("{}object_{:07}.vordex", folder, id);
    case DataKind::Avatar: return fmt::format("{}avatar_{:08}_0.vordex", folder, id);
    case DataKind::Interior: return fmt::format("{}interior_{:07}.vordex", folder, id);
    default: return {};
    }
}

// Only avatars use subId, and a crop is looked up by its seed picture whatever its rank.
std::string picturePath(TextureSizeKind size, DataKind kind, int id, int subId) {
    using namespace CommonFunc;
    switch (kind) {
    case DataKind::Crop: return cacheRoot() + getCropTexturePath(id, size, CropRankEnum::Seed);
    case DataKind::Object: return cacheRoot() + getObjectTexturePath(id, size);
    case DataKind::Avatar: return cacheRoot() + getAvatarTexturePath(id, size, subId);
    case DataKind::Item: return cacheRoot() + getItemTexturePath(id, size);
    case DataKind::Interior: return cacheRoot() + getInteriorTexturePath(id, size);
    // Returning before the root is added keeps the result empty instead of naming a bare folder.
    case DataKind::Init:
    case DataKind::Transition: return {};
    default: return cacheRoot() + getItemOtherTexturePath(id, getDataKindToItemKind(kind), size);
    }
}

// Avatar is not listed because both conversions fall back to it anyway. A kind newly added to
// DataKind also turns into Avatar until it is listed here.
bool sharesItsNumber(int kind) {
    switch (static_cast<DataKind>(kind)) {
    case DataKind::Crop:
    case DataKind::Object:
    case DataKind::Item:
    case DataKind::Money:
    case DataKind::Gold:
    case DataKind::GachaTicket:
    case DataKind::Algt:
    case DataKind::ItemSet:
    case DataKind::Gold_Chip:
    case DataKind::Interior: return true;
    default: return false;
    }
}

} // namespace

// Going to a DataKind and back need not restore the original, since every unlisted kind comes back
// as Avatar.
DataKind getItemKindToDataKind(ItemKind kind) {
    if (kind == ItemKind::OnerousAlgt) return DataKind::Algt;
    return sharesItsNumber(static_cast<int>(kind)) ? static_cast<DataKind>(kind) : DataKind::Avatar;
}

ItemKind getDataKindToItemKind(DataKind kind) {
    return sharesItsNumber(static_cast<int>(kind)) ? static_cast<ItemKind>(kind) : ItemKind::Avatar;
}

std::string getKindDirectoryName(DataKind kind) {
    switch (kind) {
    case DataKind::Crop: return CROP_FOLDER_NAME;
    case DataKind::Object: return FARM_OBJ_FOLDER_NAME;
    case DataKind::Avatar: return AVATAR_FOLDER_NAME;
    case DataKind::Interior: return INTERIOR_FOLDER_NAME;
    case DataKind::Item:
    case DataKind::Money:
    case DataKind::Gold:
    case DataKind::Algt:
    case DataKind::ItemSet:
    case DataKind::Gold_Chip: return ITEM_FOLDER_NAME;
    default: return {};
    }
}

std::string getLocalResoucePath(FileCategory fileType, DataKind kind) {
    return cacheRoot() + getKindDirectoryName(kind) + sizeFolder(fileType);
}

std::string getFilePath(FileCategory fileCategory, TextureSizeKind size, DataKind kind, int id, int subId) {
    // An animation ignores size and subId. For any other category the picture depends on size, not
    // on the category.
    return fileCategory == FileCategory::Animation ? animationPath(kind, id) : picturePath(size, kind, id, subId);
}

} // namespace grelo
