/*
 * Turns item kinds, ids, amounts and categories into the texts shown to the player. Names and
 * explanations come from the master records through summarizeItem; kinds without a summary, such
 * as money and tickets, get fixed texts or a record of their own. Category and rank names come
 * from tables indexed by number. setLoginBonusItemText joins these pieces into one line, and
 * depends on getItemNum and amountNamesItem agreeing on which amounts already include the unit.
 */
#include "game/data/master/item_texts.h"

#include <array>

#include "engine/base/fault.h"
#include "game/core/define_names.h"
#include "game/data/app_game_data.h"
#include "game/data/master/item_summary.h"
#include "game/data/records/items.h"

namespace grelo::CommonFunc {
namespace {

using namespace AppDefine;

// Has the same signature as the name functions, so it can fill gaps in the tables below and also
// serve as the empty result.
std::string noName() {
    return {};
}

// By category number.
constexpr std::array cropCategories{CROP_KIND_VEGETABLE, CROP_KIND_FRUIT, CROP_KIND_FLOWER, CROP_KIND_COUPLE,
                                    CROP_KIND_SPECIAL};
constexpr std::array objectCategories{OBJECT_KIND_1, OBJECT_KIND_2, OBJECT_KIND_4, OBJECT_KIND_6, OBJECT_KIND_9};
// The tables hold functions rather than strings, so a text is fetched when it is asked for and not
// when the table is built. The position is the category number: a new category has to go at its
// own number, here and in the short table.
constexpr std::array avatarCategories{
    AVATER_KIND_FACE,     AVATER_KIND_EYE,       AVATER_KIND_NOSE,      AVATER_KIND_MOUTH,    AVATER_KIND_HAIR,
    AVATER_KIND_TOP,      AVATER_KIND_BOTTOM,    AVATER_KIND_SOCKS,     AVATER_KIND_SHOES,    AVATER_KIND_HAIR_ORN,
    AVATER_KIND_NECK_ORN, AVATER_KIND_RHAND_ORN, AVATER_KIND_LHAND_ORN, AVATER_KIND_FACE_ORN, AVATER_KIND_WING,
    AVATER_KIND_FRONT,    AVATER_KIND_BACK};
constexpr std::array shortAvatarCategories{AVATER_KIND_FACE_S,      AVATER_KIND_EYE_S,      AVATER_KIND_NOSE_S,
                                           AVATER_KIND_MOUTH_S,     AVATER_KIND_HAIR_S,     AVATER_KIND_TOP_S,
                                           AVATER_KIND_BOTTOM_S,    AVATER_KIND_SOCKS_S,    AVATER_KIND_SHOES_S,
                                           AVATER_KIND_HAIR_ORN_S,  AVATER_KIND_NECK_ORN_S, AVATER_KIND_RHAND_ORN_S,
                                           AVATER_KIND_LHAND_ORN_S, AVATER_KIND_FACE_ORN_S, AVATER_KIND_WING_S,
                                           AVATER_KIND_FRONT_S,     AVATER_KIND_BACK_S};
// Numbers 0 and 2 have no name; their places must stay filled, or the later names would shift.
constexpr std::array interiorCategories{noName,
                                        INTERIOR_KIND_FRAME,
                                        noName,
                                        INTERIOR_KIND_CEILING,
                                        INTERIOR_KIND_FLOOR,
                                        INTERIOR_KIND_WALL,
                                        INTERIOR_KIND_FLOOR_PATTERN,
                                        INTERIOR_KIND_WALL_PATTERN};

// By rank.
constexpr std::array rankUnits{CROP_RANK_SEED_UNIT, CROP_RANK_B_UNIT, CROP_RANK_A_UNIT, CROP_RANK_S_UNIT};

// An index beyond the table gives an empty text instead of reaching at(). For example, crop
// category 5 has no entry, as the five names take 0 to 4.
template <class Names>
std::string nameAt(const Names& names, int index) {
    return hasIndex(names, index) ? at(names, index)() : noName();
}

std::string rankWord(CropRankEnum rank) {
    switch (rank) {
    case CropRankEnum::B: return T::_("CommonFunc#802");
    case CropRankEnum::A: return T::_("CommonFunc#805");
    case CropRankEnum::S: return T::_("CommonFunc#808");
    default: return {};
    }
}

} // namespace

// Appends the rank's unit directly to the plain name. Unlike rankWord, the units have an entry for
// seeds too; a kind that is no crop keeps its name unchanged.
std::string getItemNameWithRankUnit(ItemKind kind, int id) {
    const auto rank = cropRankOf(kind);
    return getItemName(kind, id) + (rank ? nameAt(rankUnits, static_cast<int>(*rank)) : "");
}

// Kinds with a summary are settled first, and the switch handles the rest. The summary only refers
// to the master list's text, but the returned string is a copy that the caller may keep.
std::string getItemName(ItemKind kind, int id, bool rank) {
    if (const auto item = summarizeItem(kind, id)) {
        const auto cropRank = cropRankOf(kind);
        return rank && cropRank ? item->name + " " + rankWord(*cropRank) : item->name;
    }
    switch (kind) {
    case ItemKind::Money: return MONEY_UNIT();
    case ItemKind::Gold:
    case ItemKind::PaidDiamond: return GOLD_UNIT();
    // A gacha ticket has no summary, so its record is read here by id. The other cases of this
    // switch ignore the id.
    case ItemKind::GachaTicket: return T::_("CommonFunc#836", AppFunc::getGameData().getGachaData(id).name);
    case ItemKind::GratuitousAlgt:
    case ItemKind::OnerousAlgt: return All_GACHA_TICKET_NAME();
    case ItemKind::ItemSet: return T::_("CommonFunc#833");
    case ItemKind::Gold_Chip: return GOLD_CHIP_NAME();
    case ItemKind::ResortFarm: return RESORT_FARM_NAME();
    default: return {};
    }
}

// The id matters only for support items, where a present ticket is counted with a different text
// from the others. Kinds not listed give the bare number.
std::string getItemNum(ItemKind kind, int num, int id) {
    switch (kind) {
    case ItemKind::Item:
        return AppFunc::getGameData().getItemData(id).category == ItemCategoryEnum::PresentTicket
                   ? T::_("CommonFunc#879", num)
                   : T::_("CommonFunc#883", num);
    case ItemKind::Money: return T::_("CommonFunc#887", num, MONEY_UNIT());
    case ItemKind::Gold:
    case ItemKind::PaidDiamond: return T::_("CommonFunc#891", num, GOLD_UNIT());
    case ItemKind::GachaTicket:
    case ItemKind::GratuitousAlgt:
    case ItemKind::OnerousAlgt: return T::_("CommonFunc#896", num);
    case ItemKind::Crop:
    case ItemKind::CropB:
    case ItemKind::CropA:
    case ItemKind::CropS:
    case ItemKind::Object:
    case ItemKind::Avatar:
    case ItemKind::ItemSet:
    case ItemKind::Gold_Chip:
    case ItemKind::ResortFarm:
    case ItemKind::Interior: return T::_("CommonFunc#872", num);
    default: return std::to_string(num);
    }
}

// True for the kinds whose getItemNum text includes MONEY_UNIT or GOLD_UNIT. Change the two
// together, or the bonus text will name the item twice or not at all.
bool amountNamesItem(ItemKind kind) {
    return kind == ItemKind::Money || kind == ItemKind::Gold || kind == ItemKind::PaidDiamond;
}

std::string getItemExplanation(ItemKind kind, int id) {
    const auto item = summarizeItem(kind, id);
    return item ? item->explanation : noName();
}

// Support items have a summary but no table of category names, so they give an empty text as well.
std::string getItemKindName(ItemKind kind, int id) {
    const auto item = summarizeItem(kind, id);
    // A blank record has category 0, which is a real one.
    return item && !item->name.empty() ? getItemKindNameFromCategory(kind, item->category) : noName();
}

std::string getItemKindNameFromCategory(ItemKind kind, int category, bool shortNameFlg) {
    if (cropRankOf(kind)) return nameAt(cropCategories, category);
    switch (kind) {
    case ItemKind::Object: return nameAt(objectCategories, category);
    // Both operands need the same array type, so the long and short tables must have equal length
    // or this line does not compile. The flag has no effect on other kinds.
    case ItemKind::Avatar: return nameAt(shortNameFlg ? shortAvatarCategories : avatarCategories, category);
    case ItemKind::Interior: return nameAt(interiorCategories, category);
    default: return {};
    }
}

// Money gives an empty text here, whatever the amount; other kinds give plain digits without a
// unit.
std::string getHaveItemNumTexture(ItemKind kind, int num) {
    return kind == ItemKind::Money ? std::string() : std::to_string(num);
}

std::string setLoginBonusItemText(const ItemInfo& item) {
    const std::string name = getItemName(item.kind, item.id);
    std::string amount = getItemNum(item.kind, item.num, item.id);
    // This has to come before the name is joined on, because these amounts already say what they
    // are.
    if (amountNamesItem(item.kind)) return amount;
    // Crops leave here with name, unit, a space and the amount, so the switch below needs no crop
    // cases.
    if (const auto rank = cropRankOf(item.kind))
        return name + nameAt(rankUnits, static_cast<int>(*rank)) + " " + amount;
    switch (item.kind) {
    case ItemKind::GratuitousAlgt:
    case ItemKind::OnerousAlgt:
    case ItemKind::Object:
    case ItemKind::Avatar:
    case ItemKind::Item:
    case ItemKind::GachaTicket:
    case ItemKind::ResortFarm:
    case ItemKind::Interior: return name + " " + amount;
    // These two join name and amount without a space. A kind in neither group gives an empty text,
    // even though getItemNum returned a number for it.
    case ItemKind::ItemSet:
    case ItemKind::Gold_Chip: return name + amount;
    default: return {};
    }
}

// The position in the table is selectId: 0 gives key 4455 and 13 gives 4468. A number outside the
// table, such as 14, falls back to 4469.
std::string getMarriageStatsuName(int selectId) {
    static constexpr std::array keys{"CommonFunc#4455", "CommonFunc#4456", "CommonFunc#4457", "CommonFunc#4458",
                                     "CommonFunc#4459", "CommonFunc#4460", "CommonFunc#4461", "CommonFunc#4462",
                                     "CommonFunc#4463", "CommonFunc#4464", "CommonFunc#4465", "CommonFunc#4466",
                                     "CommonFunc#4467", "CommonFunc#4468"};
    return T::_(hasIndex(keys, selectId) ? at(keys, selectId) : "CommonFunc#4469");
}

} // namespace grelo::CommonFunc
