#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/reply.h"

namespace grelo {

/// One owner of the farm on show.
struct FarmOwnerUser {
    int userId = 0;
    std::string name;
    int level = 0;
    SexEnum sex = SexEnum::Man;
    PartEnum part = PartEnum::None;
    int houseGrade = 0;

    void describe(Fields& f);
};

void setFarmOwner(std::vector<FarmOwnerUser>& list, const Json& rows);

/// The couple that owns the farm on show.
struct FarmOwnerCouple {
    int coupleIdx = 0; ///< -1 once cleared.
    int level = 0;
    std::int64_t expNow = 0;
    std::int64_t expNext = 0;

    void describe(Fields& f);
    void clear() { *this = {.coupleIdx = -1}; }
};

void setFarmOwnerCouple(FarmOwnerCouple& info, const Json& block);

/// The state of the player's couple farm.
struct FarmCouple {
    int level = 0;
    std::int64_t expNow = 0;
    std::int64_t expNext = 0;
    int farmPt = 0;
    std::string divorceDttm = epochDttm;
    int divorceUserId = 0;
    int fieldMax = 0;
    std::int64_t savingsExp = 0; ///< Saved up from the spouse's harvests, like savingsMoney.
    std::int64_t savingsMoney = 0;
    int addFarmPt = 0; ///< Gained at the last level-up.
    int nextFarmPtLevel = 0;
    bool newChat = false;

    void describe(Fields& f);
    void clear() { *this = {}; }
};

using FarmResort = FarmCouple;

struct UserStatus;

/// Also applies the level-ups of the couple and of the user that the block carries.
void setFarmCouple(FarmCouple& info, const Json& block, UserStatus& userStatus);
void setFarmCoupleLevelUp(FarmCouple& info, const Json& block);

/// The grade of the house and the extension steps bought.
struct UserHouse {
    int grade = 0;
    int warehouseCapStep = 0;
    int fieldCapStep = 0;

    void describe(Fields& f);
};

void setHouse(UserHouse& info, const Json& block);

/// One row of a harvest.
struct CropHarvstInfo {
    int fieldId = 0;
    int id = 0;
    CropRankEnum rank = CropRankEnum::B;
    int num = 0;
    std::int64_t sold = 0; ///< The money it was sold for, or -1 while it is unsold.
    std::int64_t exp = 0;
    int value = 0;

    void describe(Fields& f);
};

void setCropHarvstInfo(std::vector<CropHarvstInfo>& list, const Json& rows);

/// What the birds did to one crop.
struct CropBirdInfo {
    int id = 0;
    int damage = 0;

    void describe(Fields& f);
};

/// A typhoon report, pending while `num` is above 0.
struct TyphoonInfo {
    int num = 0;
    int guard = 0;
    int result = 0;
    int use = 0;

    void describe(Fields& f);
};

void setTyphoonInfo(TyphoonInfo& info, const Json& block);

enum class MachicomKind { CircleJoin, LevelJoin };

/// A match-making achievement.
struct MachicomInfo {
    MachicomKind kind = MachicomKind::CircleJoin;
    int status = 0; ///< 1 still to be announced, 2 announced.
};

} // namespace grelo
