/*
 * Keeps the state of the farm on display: fields, crops, placed objects and bonus rates.
 * setFarmData refills it from a reply, and the small setters then change single fields or crops in
 * place. Lookups search the lists by field id, and a miss gives null, false or a blank record
 * instead of a failure. Pointers and references handed out point into those lists, so they must
 * not be kept across a refill.
 */
#include "game/data/shown_farm.h"

#include "game/core/tunables.h"
#include "game/data/find_by.h"
#include "game/data/reading.h"

namespace grelo {

void ShownFarm::setFarmData(const Json& reply) {
    const Json farm = reply["farm"];
    // A reply without a farm changes nothing.
    if (!farm) return;
    // Land, crops and objects keep their old lists when their key is missing. The fixed objects
    // below have no such check, so their list is emptied in any case.
    if (const Json land = farm["land"]) setField(land);
    if (const Json crops = farm["crop"]) setPutCrop(crops);
    if (const Json objects = farm["object"]) setPutObject(objects);
    setPutFixedObject(farm["fixed_object"]);
    setFarmFieldLevel(farm);
    m_scarecrowTime = static_cast<float>(farm["scarecrow_time"].asInt(0));
    readFields(farm, [this](Fields& f) {
        f("harvest_up_rate", m_harvestUpRate, 0);
        f("event_harvest_up_rate", m_eventHarvestUpRate, 0);
        f("event_harvest_up_expiry", m_eventHarvestUpExpiry, epochDttm);
        f("event_cost_down_rate", m_eventCostDownRate, 0);
        f("event_cost_down_expiry", m_eventCostDownExpiry, epochDttm);
    });
}

void ShownFarm::setFarmFieldLevel(const Json& block) {
    m_farmFieldLevel = block["level"].asInt(0);
}

// Keeps a second copy of the five bonus values, because the next setFarmData overwrites the first
// set. Call it after the farm whose values are wanted has been read and before another one is.
void ShownFarm::setOwnEventCostDown() {
    m_MYharvestUpRate = m_harvestUpRate;
    m_MYeventHarvestUpRate = m_eventHarvestUpRate;
    m_MYeventHarvestUpExpiry = m_eventHarvestUpExpiry;
    m_MYeventCostDownRate = m_eventCostDownRate;
    m_MYeventCostDownExpiry = m_eventCostDownExpiry;
}

void ShownFarm::setField(const Json& rows) {
    replaceJson(rows, m_field);
}

void ShownFarm::setPutCrop(const Json& rows) {
    m_putCrop.clear();
    for (const Json& row : rows) {
        // Rows keyed in an object must carry both keys, or the defaults would pass for real crop
        // state. Rows in an array are taken without this check.
        require(rows.isArray() || (row["wither_flag"] && row["harvest"]), "a keyed crop lacks its harvest state");
        m_putCrop.push_back(fromJson<UserPutCrop>(row));
    }
}

void ShownFarm::setPutObject(const Json& rows) {
    replaceJson(rows, m_putObject);
}

void ShownFarm::setPutFixedObject(const Json& rows) {
    m_putFixedObject.clear();
    for (const Json& row : rows) {
        const auto& fixed = m_putFixedObject.emplace_back(fromJson<UserPutFixedObject>(row));
        // A fountain row without a status counts as Remove.
        if (fixed.objectKind == "Fountain") m_fountainObject.status = row["status"].asEnum(FountainStatus::Remove);
    }
}

const UserField& ShownFarm::getUserField(int fieldId) const {
    // Static, so that the returned reference outlives the call. The id -1 tells a caller that no
    // field was found.
    static constexpr UserField blank{.fieldId = -1, .level = 0, .nextExp = 0};
    const UserField* field = findBy(m_field, &UserField::fieldId, fieldId);
    return field ? *field : blank;
}

int ShownFarm::getFarmFieldNum() const {
    return static_cast<int>(std::ranges::count(m_field, FieldEnum::Arable, &UserField::state));
}

bool ShownFarm::checkFieldState(int fieldId, FieldEnum state) const {
    const UserField* field = findBy(m_field, &UserField::fieldId, fieldId);
    return field && field->state == state;
}

// Changes the state only if the field is still in `baseState`. False means either an unknown field
// or another state, and nothing has changed.
bool ShownFarm::setFarmFieldState(int fieldId, FieldEnum baseState, FieldEnum afterState) {
    UserField* field = findBy(m_field, &UserField::fieldId, fieldId);
    if (!field || field->state != baseState) return false;
    field->state = afterState;
    return true;
}

UserPutCrop* ShownFarm::findPutCrop(int fieldId) {
    return findBy(m_putCrop, &UserPutCrop::fieldId, fieldId);
}

const UserPutCrop* ShownFarm::findPutCrop(int fieldId) const {
    return findBy(m_putCrop, &UserPutCrop::fieldId, fieldId);
}

UserPutCrop ShownFarm::getPutCropFieldId(int fieldId) const {
    const UserPutCrop* crop = findPutCrop(fieldId);
    return crop ? *crop : UserPutCrop{};
}

bool ShownFarm::checkCropGrowth(int fieldId, float growthPar, int elapsedTime) const {
    const UserPutCrop* crop = findPutCrop(fieldId);
    // Growth is stored as of the last reading, so the caller adds the time since. With growth 30,
    // elapsedTime 20 and maxGrowth 100 the share is 0.5, which passes a growthPar of 0.5 but not
    // 0.6.
    return crop && (crop->growth + static_cast<float>(elapsedTime)) / crop->maxGrowth >= growthPar;
}

bool ShownFarm::checkCropWarm(int fieldId) const {
    const UserPutCrop* crop = findPutCrop(fieldId);
    return crop && crop->warmFlag;
}

bool ShownFarm::checkCropBird(int fieldId) const {
    const UserPutCrop* crop = findPutCrop(fieldId);
    return crop && crop->birdStatus == BirdStateEnum::Existing;
}

void ShownFarm::setPutCropWormFlagFieldId(int fieldId, bool warmFlag) {
    if (UserPutCrop* crop = findPutCrop(fieldId)) crop->warmFlag = warmFlag;
}

bool ShownFarm::setCropWater(int fieldId) {
    UserPutCrop* crop = findPutCrop(fieldId);
    if (!crop) return false;
    const AppDefine::Tunables& rules = AppDefine::tunables();
    // Water stops at the maximum: if the recovery were 30 and the maximum 100, 80 would become
    // 100. A crop that is already full still returns true.
    crop->water = std::min(crop->water + static_cast<float>(rules.FILED_WATER_RECOVERY),
                           static_cast<float>(rules.FIELD_WATER_MAX));
    return true;
}

UserPutObject* ShownFarm::findPutObject(int fieldId) {
    return findBy(m_putObject, &UserPutObject::fieldId, fieldId);
}

const UserPutObject& ShownFarm::getPutObjectFieldId(int fieldId) const {
    // The zero size lets a caller tell that nothing stands there.
    static constexpr UserPutObject blank{.w = 0, .h = 0};
    const UserPutObject* object = findBy(m_putObject, &UserPutObject::fieldId, fieldId);
    return object ? *object : blank;
}

// Matches only the field id an object is stored under; its `w` and `h` are not considered.
bool ShownFarm::checkFieldObject(int fieldId) const {
    return findBy(m_putObject, &UserPutObject::fieldId, fieldId) != nullptr;
}

} // namespace grelo
