/*
 * Pairs the JSON keys of land cells, planted crops, decorations and fixed objects with record
 * members, and uses afterRead hooks for the checks and conversions that a plain pairing does not
 * cover.
 */
#include "game/data/records/farm_cells.h"

#include "game/data/reading.h"

namespace grelo {

void UserField::describe(Fields& f) {
    f("field_id", fieldId)("status", state)("level", level)("exp_base", baseExp)("exp_now", nowExp);
    f("exp_next", nextExp);
}

void UserPutCrop::describe(Fields& f) {
    f("field_id", fieldId)("crop_id", cropId)("growth", growth)("growth_max", maxGrowth)("water", water);
    f("dry_time", dryTime)("worm_flag", warmFlag)("worm_breed", warmBreed)("wither_flag", witherFlag);
    f("harvest", harvest)("harvest_num", harvestNum)("repeat_rem", repeatRem)("bird_status", birdStatus);
    f("care_time", careTime)("rank", fixRank);
}

void UserPutCrop::afterRead(const Json& row) {
    // An empty array passes, as for a crop with no further worms to come. A value of another type
    // fails the check.
    require(row["worm_breed"].isArray(), "a planted crop has no list of worm times");
}

void UserPutObject::describe(Fields& f) {
    f("field_id", fieldId)("object_id", objectId)("w", w)("h", h)("owner", ownerId);
}

void UserPutObject::afterRead(const Json& row) {
    // The key holds a number, not a flag: 0 gives false and 1 gives true.
    ReversalFlag = row["reverse"].asInt(0) != 0;
}

void UserPutFixedObject::describe(Fields& f) {
    f("field_id", fieldId)("object_id", objectId)("object_kind", objectKind)("w", sizeX)("h", sizeY);
}

void UserPutFixedObject::afterRead(const Json& row) {
    reverseFlag = row["reverse"].asInt(0) != 0;
}

} // namespace grelo
