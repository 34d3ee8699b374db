/*
 * Binds the farm's master records to their stored names and works out two fields of AppObject from
 * other data. Each describe passes its members to the Fields object it is given. AppObject also
 * has afterRead, which derives the couple-farm flag from the JSON source and the size category
 * from the footprint, so describe must have filled sizeX and sizeY before it runs.
 */
#include "game/data/master/farm_records.h"

#include "engine/io/fields.h"

namespace grelo {
namespace {

// Passed for both ends of a background's period, so a period made of it starts and ends in the
// same second of 1970.
constexpr const char* longAgo = "1970-01-01 00:00:00";

// The parameters are copies, so the swap leaves the record's own sizes alone. A 3 x 2 footprint
// becomes 2 x 3 and gives Size2_3.
ObjectCategoryEnum categoryOfFootprint(int width, int height) {
    // A decoration can be mirrored, so 2 x 1 is the same size as 1 x 2.
    if (width > height) std::swap(width, height);
    if (width == 1 && height == 2) return ObjectCategoryEnum::Size1_2;
    if (width == 2 && height == 2) return ObjectCategoryEnum::Size2_2;
    if (width == 2 && height == 3) return ObjectCategoryEnum::Size2_3;
    if (width == 3 && height == 3) return ObjectCategoryEnum::Size3_3;
    // Footprints outside the table, such as 1 x 3 or 4 x 4, also end up here.
    return ObjectCategoryEnum::Size1_1;
}

} // namespace

void AppField::describe(Fields& f) {
    f("id", id)("x", x)("y", y)("level", level);
}

void AppCrop::describe(Fields& f) {
    f("id", id, -1)("name", name)("value", value)("unsalable", unsalable, 1)("ungivable", ungivable, 1);
    f({"growth_max", "growthMax"}, growthMax)("season", season)("category", category);
    f({"need_str", "needStr"}, needStr)({"text", "explanation"}, explanation);
    f.xmlOnly("growthSpeed", growthSpeed).xmlOnly("rank", rank).xmlOnly("exp", exp);
    f.xmlOnly("cultivation", cultivation).xmlOnly("outbreakConditionIds", outbreakConditionIds);
    f.xmlOnly("outbreakTime", outbreakTime).xmlOnly("outbreakLevel", outbreakLevel);
    // couple_only selects one of the FarmCoupleOnlyKind values for a crop, while AppObject reduces
    // the same name to a flag.
    f({"friendship", "friendly"}, friendly)({"couple_only", "farmCoupleOnly"}, farmCoupleOnly);
}

void AppObject::describe(Fields& f) {
    f("id", id, -1)("name", name)("rarity", rarity)("value", value);
    f("unsalable", unsalable, 1)("ungivable", ungivable, 1).xmlOnly("coupleFarmOnlyFlag", coupleFarmOnlyFlag);
    f({"size_x", "sizeX"}, sizeX, 1)({"size_y", "sizeY"}, sizeY, 1)({"need_int", "needInte"}, needInte);
    f({"text", "explanation"}, explanation);
    f.xmlOnly("fieldInfluenceFlag", fieldInfluenceFlag).xmlOnly("objectInfluenceFlag", objectInfluenceFlag);
    f.xmlOnly("avatarInfluenceFlag", avatarInfluenceFlag).xmlOnly("vegetableInfluenceFlag", vegetableInfluenceFlag);
    f.xmlOnly("fruitInfluenceFlag", fruitInfluenceFlag).xmlOnly("flowerInfluenceFlag", flowerInfluenceFlag);
    f.xmlOnly("fieldNo", fieldNo).xmlOnly("mushroomInfluenceFlag", mushroomInfluenceFlag);
    f.xmlOnly("combiInfluenceFlag", combiInfluenceFlag).xmlOnly("buyPriceCharges", buyPriceCharges);
    f.xmlOnly("growthSpeed", growthSpeed).xmlOnly("apMax", apMax).xmlOnly("str", str).xmlOnly("inte", inte);
    f.xmlOnly("atr", atr).xmlOnly("sense", sense);
    f.xmlOnly("category", category)({"friendship", "friendly"}, friendly);
    f({"add_atr", "addAtr"}, addAtr)({"harvest_up", "harvestUp"}, harvestUp);
}

// Both fields are marked xmlOnly in describe, so JSON input needs them set here. Any couple_only
// other than 0 sets the flag.
void AppObject::afterRead(const Json& source) {
    coupleFarmOnlyFlag = source["couple_only"].asInt(0) != 0;
    category = categoryOfFootprint(sizeX, sizeY);
}

// The key is object_id, which BinarySearchID uses instead of id for a record that has such a
// member.
void AppFountainObject::describe(Fields& f) {
    f("object_id", object_id, -1)("toss_money_num", toss_money_num, -1);
    f("money_rqd_coin_generation", money_rqd_coin_generation, -1)("coin_id", coin_id, -1);
    f("owner_earn_coin_num", owner_earn_coin_num, -1)("friend_earn_coin_num", friend_earn_coin_num, -1);
}

void AppFarmHouse::describe(Fields& f) {
    f({"farm_id", "id"}, id)("type", type)("x", x)("y", y);
}

void AppHouse::describe(Fields& f) {
    f("grade", grade)({"add_atr", "atr"}, atr)("price", price)({"need_level", "needLevel"}, needLevel);
}

void AppFarmBG::describe(Fields& f) {
    // kind is a set of bits held as an int, hence the cast. A kind of 3 makes has() true for both
    // Bg and Sky.
    f("id", id)("kind", kind, static_cast<int>(FarmBgKind::Bg)).xmlOnly("name", name);
    f({"st_dttm", "stDttm"}, stDttm, longAgo)({"ed_dttm", "edDttm"}, edDttm, longAgo);
}

} // namespace grelo
