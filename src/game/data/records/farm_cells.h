#pragma once

#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/reply.h"

namespace grelo {

/// One cell of land. Its experience counts seconds of cultivation.
struct UserField {
    int fieldId = 0;
    FieldEnum state = FieldEnum::Flat;
    int level = 1;
    int baseExp = 0;
    int nowExp = 0;
    int nextExp = 1;

    void describe(Fields& f);
};

/// A planted crop as it was when the farm was fetched. All times are seconds.
struct UserPutCrop {
    int fieldId = 0;
    int cropId = 0;
    float growth = 0;
    float maxGrowth = 0;
    float water = 0;
    float dryTime = 0;
    bool warmFlag = false;        ///< Worms are on the crop.
    std::vector<float> warmBreed; ///< The growths at which further worms appear, earliest first.
    bool witherFlag = false;
    CropHarvestEnum harvest = CropHarvestEnum::None;
    int harvestNum = 0;
    int repeatRem = 0; ///< Further harvests before the crop is gone.
    BirdStateEnum birdStatus = BirdStateEnum::None;
    float careTime = 0;                        ///< Guard time left.
    CropRankEnum fixRank = CropRankEnum::Seed; ///< Seed while no item has fixed the rank.

    void describe(Fields& f);
    void afterRead(const Json& row);
};

/// A placed decoration. Mirroring swaps the sides of its footprint.
struct UserPutObject {
    int fieldId = 0; ///< Its base cell.
    int objectId = 0;
    bool ReversalFlag = false;
    int w = 1;
    int h = 1;
    int ownerId = 0;

    void describe(Fields& f);
    void afterRead(const Json& row);
};

/// An object that belongs to the farm itself, such as the fountain.
struct UserPutFixedObject {
    int fieldId = 0; ///< Its anchor among the farm's fixed positions.
    int objectId = 0;
    std::string objectKind = "FarmCollider";
    int sizeX = 0;
    int sizeY = 0;
    bool reverseFlag = false;

    void describe(Fields& f);
    void afterRead(const Json& row);
};

struct FountainObject {
    FountainStatus status = FountainStatus::Possible_Toss;
};

} // namespace grelo
