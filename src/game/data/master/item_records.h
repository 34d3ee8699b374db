#pragma once

#include <cstdint>
#include <string>

#include "game/data/kinds.h"

namespace grelo {

class Fields;

/// A support item.
struct AppItem {
    static constexpr const char* xmlName = "AppItem";

    int id = 0;
    std::string name;
    int value = 0;
    int unsalable = 0;
    int ungivable = 0;
    ItemCategoryEnum category = ItemCategoryEnum::ApRecover;
    std::string explanation;
    /// The server sends none.
    int buyPriceCharges = 0;
    int effect = 0;
    /// Not 0 when `effect` is a percentage.
    int parcentage = 0;
    std::int64_t addFriendly = 0;
    /// The period in which it can be used; an empty text leaves that end open.
    std::string stDttm;
    std::string edDttm;

    void describe(Fields& f);
};

/// A piece of furniture.
struct AppInterior {
    static constexpr const char* xmlName = "AppInterior";

    int id = 0;
    std::string name;
    Raritykind rarity = Raritykind::Normal;
    int value = 0;
    int unsalable = 0;
    int ungivable = 0;
    /// Its width in slots.
    int sizeX = 0;
    std::string explanation;
    InteriorCategory category = InteriorCategory::None;
    std::int64_t friendly = 0;
    int sizeY = 0;
    /// 0 for any room; otherwise 1 allows a single's room and 2 a couple's.
    int usableScene = 0;

    void describe(Fields& f);
};

/// A kind of gacha ticket.
struct AppGacha {
    static constexpr const char* xmlName = "AppGacha";

    int id = 0;
    std::string name;

    void describe(Fields& f);
};

/// A serious yell: `score` points for `cost` gold.
struct RankingCost {
    static constexpr const char* xmlName = "RankingCost";

    int id = 0;
    int score = 0;
    int cost = 0;

    void describe(Fields& f);
};

} // namespace grelo
