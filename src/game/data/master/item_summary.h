#pragma once

#include <optional>
#include <string>

#include "game/data/kinds.h"

namespace grelo {

/// What the master records of crops, objects, avatar items, support items and interior items have in common.
struct ItemSummary {
    const std::string& name;
    const std::string& explanation;
    int value;
    int unsalable;
    int category;
};

/// Nothing for any other kind. The texts are the master list's own, so use it at once.
std::optional<ItemSummary> summarizeItem(ItemKind kind, int id);

/// The rank that one of the four crop kinds stands for.
std::optional<CropRankEnum> cropRankOf(ItemKind kind);

} // namespace grelo
