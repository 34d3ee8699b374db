/*
 * Builds the paths and names under which item pictures are found: relative to the download cache,
 * in full on the device, or below the server's image folder. The local functions format a name
 * from the id and let picturePath put the kind's folder and the size folder before it. The server
 * names come from a table of their own and know no size. Apart from the gacha ticket, whose file
 * is looked up, the results are pure text and do not tell whether a picture exists.
 */
#include "game/data/master/item_paths.h"

#include <array>

#include <fmt/format.h>

#include "engine/base/fault.h"
#include "game/core/define_resources.h"
#include "game/core/files.h"

namespace grelo::CommonFunc {
namespace {

using namespace AppDefine;

// Adds no slash of its own, so the folder constants have to end in one.
std::string picturePath(std::string_view kindFolder, TextureSizeKind size, std::string_view name, bool ext_flg) {
    const char* sizeFolder = size == TextureSizeKind::S ? S_TEX_FOLDER_NAME : M_TEX_FOLDER_NAME;
    return fmt::format("{}{}{}{}", kindFolder, sizeFolder, name, ext_flg ? ".png" : "");
}

std::string otherPictureName(int id, ItemKind kind, TextureSizeKind size) {
    switch (kind) {
    case ItemKind::Money: return "marry_0000";
    case ItemKind::Gold:
    case ItemKind::PaidDiamond: return "dia_0000";
    case ItemKind::Gold_Chip: return "dia_0004";
    case ItemKind::GratuitousAlgt:
    case ItemKind::OnerousAlgt: return "algt_0000";
    case ItemKind::ItemSet:
    case ItemKind::ResortFarm: return "item_set";
    case ItemKind::GachaTicket: {
        // Ticket 12 becomes gacha_0012. The lookup is for the .png of the requested size, so a
        // ticket can have its own small picture and still get the common medium one. CACHE/ serves
        // the lookup only and is not part of the result.
        const std::string own = fmt::format("gacha_{:04}", id);
        return fileExists("CACHE/" + picturePath(ITEM_FOLDER_NAME, size, own, true)) ? own : "gacha_normal";
    }
    default: return {};
    }
}

// Only crops and avatar items carry subId in the name. Kinds outside these five give an empty one.
std::string serverPictureName(ItemKind kind, int id, int subId) {
    switch (kind) {
    case ItemKind::Crop: return fmt::format("crop/crop_{:07}_{}", id, subId);
    case ItemKind::Object: return fmt::format("object/object_{:07}", id);
    case ItemKind::Avatar: return fmt::format("avatar_item/avatar_{:08}_{}", id, subId);
    case ItemKind::Item: return fmt::format("support_item/item_{:06}", id);
    case ItemKind::Interior: return fmt::format("interior_item/interior_{:07}", id);
    default: return {};
    }
}

} // namespace

std::string getCropTexturePath(int id, TextureSizeKind size, CropRankEnum rank, bool ext_flg) {
    // Indexed by the number of the rank, so the order must follow CropRankEnum. Medium pictures
    // never touch the table.
    static constexpr std::array rankFolders{"Seed/", "B/", "A/", "S/"};
    const char* rankFolder = size == TextureSizeKind::S ? at(rankFolders, static_cast<int>(rank)) : "";
    return picturePath(CROP_FOLDER_NAME, size, fmt::format("{}crop_{:07}", rankFolder, id), ext_flg);
}

std::string getObjectTexturePath(int id, TextureSizeKind size, bool ext_flg) {
    return picturePath(FARM_OBJ_FOLDER_NAME, size, fmt::format("object_{:07}", id), ext_flg);
}

std::string getAvatarTexturePath(int id, TextureSizeKind size, int subId, bool ext_flg) {
    return picturePath(AVATAR_FOLDER_NAME, size, fmt::format("avatar_{:08}_{}", id, subId), ext_flg);
}

std::string getInteriorTexturePath(int id, TextureSizeKind size, bool ext_flg) {
    return picturePath(INTERIOR_FOLDER_NAME, size, fmt::format("interior_{:07}", id), ext_flg);
}

std::string getItemTexturePath(int id, TextureSizeKind size, bool ext_flg) {
    return picturePath(ITEM_FOLDER_NAME, size, fmt::format("item_{:06}_0", id), ext_flg);
}

std::string getItemOtherTexturePath(int id, ItemKind kind, TextureSizeKind size, bool ext_flg) {
    return picturePath(ITEM_FOLDER_NAME, size, otherPictureName(id, kind, size), ext_flg);
}

// These names must match the files as saved, so they are not interchangeable with those above:
// avatar 12 is avatar_00000012 here but avatar_00000012_0 in getAvatarTexturePath, and support
// items lose their _0 in the same way.
std::string getDlTexturePath(int id, BuildItemKind item, TextureSizeKind size, CropRankEnum rank) {
    using enum BuildItemKind;
    const std::string cache = getInternalFilesPath() + TEXTURE_PATH;
    switch (item) {
    case OBJECT: return cache + picturePath(FARM_OBJ_FOLDER_NAME, size, fmt::format("object_{:07}", id), true);
    case AVATAR: return cache + picturePath(AVATAR_FOLDER_NAME, size, fmt::format("avatar_{:08}", id), true);
    case ITEM: return cache + picturePath(ITEM_FOLDER_NAME, size, fmt::format("item_{:06}", id), true);
    case INTERIOR: return cache + picturePath(INTERIOR_FOLDER_NAME, size, fmt::format("interior_{:07}", id), true);
    case CROP: return cache + getCropTexturePath(id, size, rank);
    // The ground, the sky and the weather have no ranks.
    default: return cache + picturePath(CROP_FOLDER_NAME, size, fmt::format("crop_{:07}", id), true);
    }
}

// Object 12 at version 3 gives item/object/object_0000012.png?v=3. Without ext_flg the version is
// dropped together with the ending.
std::string getServerItemResourceName(ItemKind kind, int id, int sub_id, int version, bool ext_flg) {
    const std::string name = "item/" + serverPictureName(kind, id, sub_id);
    return ext_flg ? fmt::format("{}.png?v={}", name, version) : name;
}

} // namespace grelo::CommonFunc
