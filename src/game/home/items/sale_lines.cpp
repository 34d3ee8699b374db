/*
 * Keeps the rules that the sale pop-ups share: which command sells a tab's items, how lines are
 * written and priced, which lines need a second question, and how a crop's name gets its rank. The
 * functions keep no changing state and work from the tab, id and rank plus the master data. For
 * crops the rank selects the item kind, and that kind selects the price, so saleField and
 * saleValue need the same lines for the shown value to match what is sent.
 */
#include "game/home/items/sale_lines.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/master/item_texts.h"
#include "game/data/master/item_values.h"

namespace grelo {
namespace {

std::string rankWord(CropRankEnum rank) {
    using namespace AppDefine;
    switch (rank) {
    case CropRankEnum::Seed: return CROP_RANK_SEED_UNIT();
    case CropRankEnum::B: return CROP_RANK_B_UNIT();
    case CropRankEnum::A: return CROP_RANK_A_UNIT();
    case CropRankEnum::S: return CROP_RANK_S_UNIT();
    }
    // A rank outside the four adds nothing to a name.
    return "";
}

// Relies on the enum running from Seed to S with B and A in between.
bool isKnownRank(CropRankEnum rank) {
    return rank >= CropRankEnum::Seed && rank <= CropRankEnum::S;
}

} // namespace

const SaleCommand* saleCommandOf(WarehouseKind tab) {
    // Static, so the returned pointers stay valid for the whole run.
    static constexpr SaleCommand crop{"user.sell_crop", "crop"}, object{"user.sell_object", "item"},
        avatar{"user.sell_avatar_item", "item"}, interior{"user.sell_interior_item", "item"};
    switch (tab) {
    case WarehouseKind::Crop: return &crop;
    case WarehouseKind::Object: return &object;
    case WarehouseKind::Avatar: return &avatar;
    case WarehouseKind::Interior: return &interior;
    default: return nullptr;
    }
}

ItemKind saleItemKind(WarehouseKind tab, CropRankEnum rank) {
    switch (tab) {
    case WarehouseKind::Crop:
        switch (rank) {
        case CropRankEnum::B: return ItemKind::CropB;
        case CropRankEnum::A: return ItemKind::CropA;
        case CropRankEnum::S: return ItemKind::CropS;
        // The plain crop kind stands for Seed, and an unknown rank falls back to it too.
        default: return ItemKind::Crop;
        }
    case WarehouseKind::Object: return ItemKind::Object;
    case WarehouseKind::Avatar: return ItemKind::Avatar;
    case WarehouseKind::Item: return ItemKind::Item;
    case WarehouseKind::Interior: return ItemKind::Interior;
    default: return ItemKind::Crop;
    }
}

// Crop 12 of rank value 2, five pieces, together with crop 30 of rank value 0, one piece, gives
// [[12,2,5],[30,0,1]]. On another tab the rank is dropped: [[12,5],[30,1]]. No lines give [].
std::string saleField(WarehouseKind tab, const std::vector<SaleLine>& lines) {
    std::vector<std::string> entries;
    for (const SaleLine& line : lines) {
        entries.push_back(tab == WarehouseKind::Crop
                              ? fmt::format("[{},{},{}]", line.id, static_cast<int>(line.rank), line.num)
                              : fmt::format("[{},{}]", line.id, line.num));
    }
    return fmt::format("[{}]", fmt::join(entries, ","));
}

std::int64_t saleValue(WarehouseKind tab, const std::vector<SaleLine>& lines) {
    std::int64_t sum = 0;
    // Three pieces at 20 and two at 50 add up to 160.
    for (const SaleLine& line : lines)
        sum += line.num * CommonFunc::getItemSaleVale(saleItemKind(tab, line.rank), line.id);
    return sum;
}

bool needsFinalConfirm(int id, WarehouseKind tab, CropRankEnum rank) {
    // A negative id leaves before any master record is looked up.
    if (id < 0) return false;
    const auto& master = AppFunc::getGameData();
    switch (tab) {
    case WarehouseKind::Crop:
        // For a Special crop only B and A go without the question; Seed and S both get it.
        return master.getCropData(id).category == CropCategoryEnum::Special && rank != CropRankEnum::B &&
               rank != CropRankEnum::A;
    case WarehouseKind::Object: return master.getObjectData(id).rarity == Raritykind::SSRare;
    // Avatar items also ask for rarities above SSRare, where objects and interior items ask at
    // exactly that one.
    case WarehouseKind::Avatar: return master.getAvatarData(id).rarity >= Raritykind::SSRare;
    case WarehouseKind::Interior: return master.getInteriorData(id).rarity == Raritykind::SSRare;
    default: return true;
    }
}

std::string rankedCropName(int cropId, CropRankEnum rank, const std::array<const char*, 4>& keys) {
    const std::string name = AppFunc::getGameData().getCropData(cropId).name;
    // Must come before the key lookup, as an unknown rank has no key.
    if (!isKnownRank(rank)) return name;
    // The rank's number is the index, so the keys must stand in enum order; at() throws for an
    // index past 3.
    return T::_(keys.at(static_cast<std::size_t>(rank)), name, rankWord(rank));
}

std::string rankedCropName(int cropId, CropRankEnum rank) {
    return AppFunc::getGameData().getCropData(cropId).name + rankWord(rank);
}

std::string orPlaceholder(std::string text, const char* key) {
    return text.empty() ? T::_(key) : text;
}

// Here the kind carries the rank, the reverse of saleItemKind: CropA gets the word for A, and Crop
// the word for Seed.
std::string nameWithRankWord(ItemKind kind, int id) {
    std::string name = CommonFunc::getItemName(kind, id);
    switch (kind) {
    case ItemKind::Crop: return name + rankWord(CropRankEnum::Seed);
    case ItemKind::CropB: return name + rankWord(CropRankEnum::B);
    case ItemKind::CropA: return name + rankWord(CropRankEnum::A);
    case ItemKind::CropS: return name + rankWord(CropRankEnum::S);
    default: return name;
    }
}

} // namespace grelo
