/*
 * Reduces master records of different types to one common summary, chosen by item kind. The crop
 * kinds are recognised first through cropRankOf, and the others by a switch.
 */
#include "game/data/master/item_summary.h"

#include "game/data/app_game_data.h"

namespace grelo {
namespace {

// The summary refers to the record's texts, so the record must come in by reference and outlive
// it. The category loses its enum type here and means something only together with the kind.
template <class Record>
ItemSummary summaryOf(const Record& record) {
    return {record.name, record.explanation, record.value, record.unsalable, static_cast<int>(record.category)};
}

} // namespace

std::optional<ItemSummary> summarizeItem(ItemKind kind, int id) {
    const MasterLists& master = AppFunc::getGameData();
    // All four crop kinds share one record, so value is the same for each rank.
    if (cropRankOf(kind)) return summaryOf(master.getCropData(id));
    switch (kind) {
    case ItemKind::Object: return summaryOf(master.getObjectData(id));
    case ItemKind::Avatar: return summaryOf(master.getAvatarData(id));
    case ItemKind::Item: return summaryOf(master.getItemData(id));
    case ItemKind::Interior: return summaryOf(master.getInteriorData(id));
    default: return std::nullopt;
    }
}

std::optional<CropRankEnum> cropRankOf(ItemKind kind) {
    switch (kind) {
    case ItemKind::Crop: return CropRankEnum::Seed;
    case ItemKind::CropB: return CropRankEnum::B;
    case ItemKind::CropA: return CropRankEnum::A;
    case ItemKind::CropS: return CropRankEnum::S;
    default: return std::nullopt;
    }
}

} // namespace grelo
