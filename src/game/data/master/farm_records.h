#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/enum_names.h"
#include "game/data/kinds.h"

namespace grelo {

class Fields;
class Json;

/// Where a seed may be sown.
enum class FarmCoupleOnlyKind { None, Couple, Own, Resort };
GRELO_ENUM_NAMES(FarmCoupleOnlyKind, None, Couple, Own, Resort)

enum class HouseTypeEnum { Myself, Husband, Wife };
GRELO_ENUM_NAMES(HouseTypeEnum, Myself, Husband, Wife)

/// The bits of `AppFarmBG::kind`.
enum class FarmBgKind { Bg = 1, Sky = 2, Weather = 4 };

/// A grid position of a farm's layout: a cell, or the anchor of a fixed object.
struct AppField {
    static constexpr const char* xmlName = "AppField";

    int id = 0;
    int x = 0;
    int y = 0;
    int level = 0;

    void describe(Fields& f);
};

struct AppCrop {
    static constexpr const char* xmlName = "AppCrop";

    int id = 0;
    std::string name;
    /// What one sells for, before the rank's rate.
    int value = 0;
    int unsalable = 0;
    int ungivable = 0;
    /// Seconds of growth until it is ripe.
    int growthMax = 0;
    int season = 0;
    CropCategoryEnum category = CropCategoryEnum::Vegetable;
    int needStr = 0;
    std::string explanation;
    // The server sends none of these; the cache file keeps them all the same.
    int growthSpeed = 0;
    CropRankEnum rank = CropRankEnum::Seed;
    int exp = 0;
    int cultivation = 0;
    std::vector<int> outbreakConditionIds;
    int outbreakTime = 0;
    int outbreakLevel = 0;
    std::int64_t friendly = 0;
    FarmCoupleOnlyKind farmCoupleOnly = FarmCoupleOnlyKind::None;

    void describe(Fields& f);
};

/// A decoration or a fixed object.
struct AppObject {
    static constexpr const char* xmlName = "AppObject";

    int id = 0;
    std::string name;
    Raritykind rarity = Raritykind::Normal;
    int value = 0;
    int unsalable = 0;
    int ungivable = 0;
    bool coupleFarmOnlyFlag = false;
    /// The footprint, in cells.
    int sizeX = 0;
    int sizeY = 0;
    int needInte = 0;
    std::string explanation;
    // The server sends none of these; the cache file keeps them all the same.
    bool fieldInfluenceFlag = false;
    bool objectInfluenceFlag = false;
    bool avatarInfluenceFlag = false;
    bool vegetableInfluenceFlag = false;
    bool fruitInfluenceFlag = false;
    bool flowerInfluenceFlag = false;
    int fieldNo = 0;
    bool mushroomInfluenceFlag = false;
    bool combiInfluenceFlag = false;
    int buyPriceCharges = 0;
    int growthSpeed = 0;
    int apMax = 0;
    int str = 0;
    int inte = 0;
    int atr = 0;
    int sense = 0;
    /// Follows from the footprint.
    ObjectCategoryEnum category = ObjectCategoryEnum::Size1_1;
    std::int64_t friendly = 0;
    int addAtr = 0;
    int harvestUp = 0;

    void describe(Fields& f);
    void afterRead(const Json& source);
};

/// The figures of an object that is a fountain.
struct AppFountainObject {
    static constexpr const char* xmlName = "AppFountainObject";

    int object_id = 0;
    int toss_money_num = 0;
    int money_rqd_coin_generation = 0;
    int coin_id = 0;
    int owner_earn_coin_num = 0;
    int friend_earn_coin_num = 0;

    void describe(Fields& f);
};

/// Where a house stands: the corner of its 3 x 3 cells.
struct AppFarmHouse {
    static constexpr const char* xmlName = "AppFarmHouse";

    /// The number of the FarmType that has this house.
    int id = 0;
    HouseTypeEnum type = HouseTypeEnum::Myself;
    int x = 0;
    int y = 0;

    void describe(Fields& f);
};

/// One grade of the house.
struct AppHouse {
    static constexpr const char* xmlName = "AppHouse";

    int grade = 0;
    int atr = 0;
    int price = 0;
    int needLevel = 0;

    void describe(Fields& f);
};

/// Scenery that replaces the farm's own for a period.
struct AppFarmBG {
    static constexpr const char* xmlName = "AppFarmBG";

    int id = 0;
    int kind = 0;
    /// The server sends none.
    std::string name;
    std::string stDttm;
    std::string edDttm;

    bool has(FarmBgKind part) const { return (kind & static_cast<int>(part)) != 0; }
    void describe(Fields& f);
};

} // namespace grelo
