#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/screen_kinds.h"

namespace grelo {

/// One line of a sale: an item of one tab (a crop with its rank) and how many.
struct SaleLine {
    int id = 0;
    CropRankEnum rank = CropRankEnum::Seed;
    int num = 0;
};

/// How a tab's items are sold.
struct SaleCommand {
    const char* api;
    const char* field;
};

/// Null for a tab whose items are not sold by lines.
const SaleCommand* saleCommandOf(WarehouseKind tab);
/// The kind by which a line is priced and pictured: crops by their rank.
ItemKind saleItemKind(WarehouseKind tab, CropRankEnum rank);
/// The field's JSON text: [[id,rank,num],...] for crops, [[id,num],...] for the rest.
std::string saleField(WarehouseKind tab, const std::vector<SaleLine>& lines);
/// What the lines are worth now.
std::int64_t saleValue(WarehouseKind tab, const std::vector<SaleLine>& lines);

/// Whether a line is hard enough to replace that its sale is asked about once more. Any kind but those four is.
bool needsFinalConfirm(int id, WarehouseKind tab, CropRankEnum rank);

/// A crop's name followed by its rank's word, through the key for that rank (Seed, B, A, S); other ranks give the
/// bare name. The texts are "{0}{1}" in the screens' own words.
std::string rankedCropName(int cropId, CropRankEnum rank, const std::array<const char*, 4>& keys);
/// The same with the rank's word straight after the name.
std::string rankedCropName(int cropId, CropRankEnum rank);
/// The text, or when it is empty (an item that the master data does not know) the text of `key`.
std::string orPlaceholder(std::string text, const char* key);
/// An item's name; for a crop kind followed by the word of its rank, as gifts and valuables show it.
std::string nameWithRankWord(ItemKind kind, int id);

} // namespace grelo
