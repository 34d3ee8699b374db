/*
 * Reads the records of a farm: its owners, the couple's farm, the house, harvests and damage.
 * Single records are replaced whole and lists are added to. The couple's farm is the involved one,
 * since its block may also carry level-ups for the couple and for the player, which are applied
 * after the farm itself.
 */
#include "game/data/records/farm.h"

#include "game/data/reading.h"
#include "game/data/user_status.h"

namespace grelo {

void FarmOwnerUser::describe(Fields& f) {
    f("user_id", userId)("name", name)("level", level)("sex", sex)("part", part)("house_grade", houseGrade);
}

void setFarmOwner(std::vector<FarmOwnerUser>& list, const Json& rows) {
    appendJson(rows, list);
}

void FarmOwnerCouple::describe(Fields& f) {
    f("couple_idx", coupleIdx)("level", level)("exp_now", expNow)("exp_next", expNext);
}

void setFarmOwnerCouple(FarmOwnerCouple& info, const Json& block) {
    info = fromJson<FarmOwnerCouple>(block);
}

void FarmCouple::describe(Fields& f) {
    f("level", level)("exp_now", expNow)("exp_next", expNext)("farm_pt", farmPt)("divorce_dttm", divorceDttm);
    f("divorce_user_id", divorceUserId)("field_max", fieldMax)("savings_exp", savingsExp);
    f("savings_money", savingsMoney)("new_chat", newChat);
}

void setFarmCouple(FarmCouple& info, const Json& block, UserStatus& userStatus) {
    // Must come before the level-up: it replaces the whole record, and would wipe `addFarmPt` and
    // `nextFarmPtLevel` if it ran later. It also clears those two when the reply brings no
    // level-up.
    info = fromJson<FarmCouple>(block);
    if (const Json levelUp = block["couple_levelup"]) setFarmCoupleLevelUp(info, levelUp);
    // This one is the player's own level-up and goes to `userStatus`, not to the farm; a block can
    // hold both.
    if (const Json levelUp = block["levelup"]) setUserLevelUp(userStatus, levelUp);
}

// Writes three fields over the record and leaves the rest, such as experience and savings, as they
// were. That lets it be applied to a farm that has already been read.
void setFarmCoupleLevelUp(FarmCouple& info, const Json& block) {
    readFields(block, [&](Fields& f) {
        f("level", info.level, 0)("add_farm_pt", info.addFarmPt, 0)("next_farm_pt_level", info.nextFarmPtLevel, 0);
    });
}

void UserHouse::describe(Fields& f) {
    // The two steps are named differently here: "ex_cap_step" is the warehouse's and
    // "ex_field_step" the field's.
    f("grade", grade)("ex_cap_step", warehouseCapStep)("ex_field_step", fieldCapStep);
}

void setHouse(UserHouse& info, const Json& block) {
    info = fromJson<UserHouse>(block);
}

void CropHarvstInfo::describe(Fields& f) {
    f("field_id", fieldId)("crop_id", id)("rank", rank)("num", num)("sold", sold)("exp", exp)("value", value);
}

void setCropHarvstInfo(std::vector<CropHarvstInfo>& list, const Json& rows) {
    // Harvests already in the list stay in front of the new ones.
    appendJson(rows, list);
}

void CropBirdInfo::describe(Fields& f) {
    f("crop_id", id)("damage", damage);
}

void TyphoonInfo::describe(Fields& f) {
    f("num", num)("guard", guard)("result", result)("use", use);
}

void setTyphoonInfo(TyphoonInfo& info, const Json& block) {
    info = fromJson<TyphoonInfo>(block);
}

} // namespace grelo
