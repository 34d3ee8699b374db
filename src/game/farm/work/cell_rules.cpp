/*
 * Decides, for each kind of cell and action, what must hold, what is paid, how the mark looks and
 * what changes in the player's data. WorkCell fetches a row with findCellRule(), runs the
 * requirements of its tap or bulk form in order, calls onMark at once and onFinish when the effect
 * has ended. Conditions and payments have the same type, so the order inside a row decides whether
 * something is spent before a refusal. The functions share the player's records and the running
 * batch, both reached afresh on each call. The explain functions at the end serve the start of a
 * batch, when no cell has been attempted yet.
 */
#include "game/farm/work/cell_rules.h"

#include "engine/base/fault.h"
#include "game/core/define_farm.h"
#include "game/core/define_names.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_texts.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/cells/trout_object.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/farm/work/crop.h"
#include "game/farm/work/field.h"
#include "game/farm/work/soil.h"

namespace grelo {
namespace {

using namespace AppDefine;
using Lack = Condition::Lack;

AppUserData& user() {
    return AppFunc::getUserData();
}

// The batch keeps one chosen id for several lists: it is a seed while planting and an item in the
// item actions, so the running action decides which table it indexes.
int chosen(const Attempt& a) {
    return a.farm.batch.selectObjectId;
}

// Dereferences the row's cost, which is null in rows that set none, such as TREAD or FERTILIZER.
// hasAp, payAp, planted() and tended() therefore belong only in rows with a cost.
int apCost(const Attempt& a) {
    return a.farm.batch.apCost(tunables().*a.rule.cost);
}

// Gives a reference to the stored record, so what callers write through it changes the player's
// crop. The cell must have one; the local changes below rely on that instead of testing again.
UserPutCrop& cropAt(const Attempt& a) {
    UserPutCrop* crop = user().findPutCrop(a.fieldId);
    require(crop != nullptr, "the cell has no crop");
    return *crop;
}

// Conditions

bool isRipe(const Attempt& a) {
    // Growth is judged with the cell's own elapsed time, so a crop can ripen on screen without a
    // new fetch.
    return user().checkCropGrowth(a.fieldId, CROP_GROWTH_THIRD, a.farm.cells[a.fieldId].projection.elapsedTime);
}

// Takes the base cost and passes weather and farm HP beside it, whereas apCost() asks the batch
// for a finished figure. The result says whether the payment went through.
bool chargeAp(const Attempt& a) {
    return user().setSubAP(tunables().*a.rule.cost, a.farm.getWeatherEnum(), ActionBatch::calcFarmHpParcent());
}

// The lambdas capture nothing, since a Condition stores a plain function pointer; whatever they
// need must come through the Attempt. Conditions that name no Lack are reported as a warning, not
// on the information bar.
constexpr Condition ripe{isRipe};
constexpr Condition unripe{[](const Attempt& a) { return !isRipe(a); }};
constexpr Condition worms{[](const Attempt& a) { return user().checkCropWarm(a.fieldId); }};
constexpr Condition noWorms{[](const Attempt& a) { return !user().checkCropWarm(a.fieldId); }};
constexpr Condition birds{[](const Attempt& a) { return user().checkCropBird(a.fieldId); }};
constexpr Condition noBirds{[](const Attempt& a) { return !user().checkCropBird(a.fieldId); }};
// Strictly lower: with an item value of 2, a crop of rank 1 passes and one of rank 2 is refused,
// so no item is spent on a rank already reached.
constexpr Condition lowerRank{[](const Attempt& a) { return cropAt(a).fixRank < a.farm.batch.itemFixRankVal; }};
constexpr Condition flat{[](const Attempt& a) { return user().checkFieldState(a.fieldId, FieldEnum::Flat); }};
constexpr Condition arable{[](const Attempt& a) { return user().checkFieldState(a.fieldId, FieldEnum::Arable); }};
// Asks about the farm as a whole, so the cell does not matter here.
constexpr Condition fieldToSpare{[](const Attempt&) { return user().checkFarmFieldOver(); }};
// The Room tag makes a bulk run report a full batch at whichever step it occurs, where other
// refusals are told only at the first step.
constexpr Condition room{[](const Attempt& a) { return !a.farm.batch.full(); }, Lack::Room};
// Only compares, and exact change is enough: 5 AP meet a cost of 5. The deduction is left to
// payAp, so checks placed between the two can still refuse for free.
constexpr Condition hasAp{[](const Attempt& a) { return user().m_user.ap >= apCost(a); }, Lack::Ap};
constexpr Condition hasSeed{[](const Attempt& a) { return user().checkCropSeedNum(chosen(a)); }, Lack::Seeds};
constexpr Condition hasItem{[](const Attempt& a) { return user().checkItemNum(chosen(a)); }};

// From here on, testing a condition changes the player's data, so these must follow the plain
// checks of a row. PLANT has two payments, AP and then the seed; its earlier hasSeed catches a
// missing seed before AP is touched.
constexpr Condition payAp{chargeAp, Lack::Ap};
constexpr Condition paySeed{[](const Attempt& a) { return user().setSubCropSeed(chosen(a), 1); }, Lack::Seeds};
constexpr Condition payItem{[](const Attempt& a) { return user().setSubItem(chosen(a), 1); }};
// The state change itself serves as the last requirement of TREAD, so a cell that cannot be
// flattened is refused and never marked.
constexpr Condition flatten{
    [](const Attempt& a) { return user().setFarmFieldState(a.fieldId, FieldEnum::Arable, FieldEnum::Flat); }};

// Explanations

std::string fieldCount(const char* key) {
    return T::_(key, FIELD_NAME(), user().getFarmFieldNum(), user().m_user.farmMax);
}

// Takes the farm instead of an Attempt because explainPlowing() needs the same text before a cell
// has been tried.
std::string plowCost(const MainFarmBase& farm, const char* key) {
    return T::_(key, FIELD_NAME(), AP_NAME(), farm.batch.apCost(tunables().FARM_FIELD_FROM_FLAT_AP));
}

std::string infoExplainPlowBase() {
    return T::_("Soil#16") + "\n";
}

std::string infoExplainPlantBase() {
    return T::_("Field#17", FIELD_NAME()) + "\n";
}

std::string infoExplainTreadBase() {
    return T::_("Field#16", FIELD_NAME(), FLAT_NAME()) + "\n";
}

const std::string& seedName(const MainFarmBase& farm) {
    return AppFunc::getGameData().getCropData(farm.batch.selectObjectId).name;
}

// Runs after onMark, so the number of fields is read when this cell's state has already been
// changed to arable.
std::string plowed(const Attempt& a, const char* key) {
    return infoExplainPlowBase() + fieldCount(key) + plowCost(a.farm, "Soil#251");
}

std::string planted(const Attempt& a, const char* key) {
    return infoExplainPlantBase() + T::_(key, seedName(a.farm), a.farm.batch.actionCount, AP_NAME(), apCost(a));
}

std::string trodden(const Attempt&, const char* key) {
    return infoExplainTreadBase() + fieldCount(key);
}

// The action's short text comes from Crop's table, which has no entry for the item actions and
// would leave that blank empty; those rows use itemUsed instead.
std::string tended(const Attempt& a, const char* key) {
    return T::_(key, Crop::ACTION_EXPLAIN_EX(a.rule.action), AP_NAME(), apCost(a));
}

// Ignores the key, which is null here because REMOVE has no status line of its own.
std::string removed(const Attempt& a, const char*) {
    return Crop::ACTION_EXPLAIN_EX(a.rule.action);
}

// By now payItem has run, so the stock shown is what is left after this use.
std::string itemUsed(const Attempt& a, const char* key) {
    return explainItem(a.farm, key);
}

// Local changes

void plow(const Attempt& a) {
    // The requirement flat was met just before, so the result is not looked at.
    user().setFarmFieldState(a.fieldId, FieldEnum::Flat, FieldEnum::Arable);
    // The picture is made now but kept hidden, so the field does not show through while the hoe
    // effect plays; revealField() turns it on.
    a.farm.cells.showField(a.fieldId).show(false);
    a.farm.cells[a.fieldId].trout->setTroutEmptyFlag(false);
}

void revealField(const Attempt& a) {
    a.farm.cells[a.fieldId].fieldImage->show(true);
}

// The crop is recorded when the cell is marked, not when the effect ends, so later checks already
// find it. The seed's id doubles as the crop's id. The picture starts at stage 0, hidden until
// revealCrop().
void PlantSeed(const Attempt& a) {
    UserPutCrop& crop = user().m_putCrop.emplace_back();
    crop.fieldId = a.fieldId;
    crop.cropId = chosen(a);
    crop.maxGrowth = static_cast<float>(AppFunc::getGameData().getCropData(crop.cropId).growthMax);
    a.farm.cells.showCrop(a.fieldId, crop.cropId, 0).show(false);
}

void revealCrop(const Attempt& a) {
    a.farm.cells[a.fieldId].objImage->show(true);
}

// The marker says so at once; the field itself goes with the next frame.
void tread(const Attempt& a) {
    // The field's state was already set to flat by the row's last requirement, so only the marker
    // is left to change here.
    a.farm.cells[a.fieldId].trout->setTroutEmptyFlag(true);
}

void removeField(const Attempt& a) {
    destroy(a.farm.cells[a.fieldId].fieldImage);
}

// Sets the level instead of adding to it, so a half-dry crop and a dry one end up equal. The
// record is written first and the cell is then given that same value, which keeps the two in
// agreement.
void water(const Attempt& a) {
    cropAt(a).water = static_cast<float>(tunables().FILED_WATER_RECOVERY);
    a.farm.cells.setWater(a.fieldId, cropAt(a).water);
}

void removeWorms(const Attempt& a) {
    cropAt(a).warmFlag = false;
}

void removeBirds(const Attempt& a) {
    cropAt(a).birdStatus = BirdStateEnum::None;
}

// Also the end of a crop's last harvest, so whatever is added here applies to both cases.
void removeCrop(const Attempt& a) {
    a.farm.cells.clearCrop(a.fieldId);
}

// With repeatRem at 0 the crop is cleared away; with 1 or more it stays and grows again from the
// second stage.
void harvest(const Attempt& a) {
    UserPutCrop& crop = cropAt(a);
    if (crop.repeatRem <= 0) return removeCrop(a);
    // The constant is a share of full growth, so it has to be scaled by maxGrowth: a share of 0.5
    // and a maximum of 600 would give 300.
    crop.growth = CROP_GROWTH_SECOND * crop.maxGrowth;
    a.farm.cells.showCrop(a.fieldId, crop.cropId, growthStage(CROP_GROWTH_SECOND));
}

// Shared by FERTILIZER and GROWWORM. It puts up an icon and leaves the stored crop as it is.
void leaveManure(const Attempt& a) {
    a.farm.cells.showActionIcon(a.fieldId, "manure_icon");
}

void leaveGuard(const Attempt& a) {
    a.farm.cells.showActionIcon(a.fieldId, "guard_icon");
}

void leaveRank(const Attempt& a) {
    a.farm.cells.showActionIcon(a.fieldId, "manure1_icon");
}

using enum FarmObjClass;

// clang-format off
const CellRule rules[] = {
    {.cell = SOIL, .action = Soil::PLOW, .cost = &Tunables::FARM_FIELD_FROM_FLAT_AP, .sound = "plow", .effect = "hoe",
     .tap = {{{hasAp, "Soil#205"}, {fieldToSpare, "Soil#210", FIELD_NAME}, {flat, "Soil#217", FIELD_NAME},
              {room, "Soil#224"}, {payAp, "Soil#234"}}, "Soil#250"},
     .explain = plowed, .onMark = plow, .onFinish = revealField},

    {.cell = FIELD, .action = Field::PLANT, .cost = &Tunables::FARM_SOW_THE_SEED_AP, .sound = "plant", .effect = "seed",
     .tap = {{{hasAp, "Field#139"}, {hasSeed, "Field#145"}, {arable, "Field#150"}, {room, "Field#157"},
              {payAp, "Field#167"}, {paySeed, "Field#174"}}, "Field#188"},
     .bulk = {{{hasAp, "Field#207"}, {hasSeed, "Field#218"}, {arable}, {room, "Field#232"},
               {payAp, "Field#246"}, {paySeed, "Field#257"}}, "Field#269"},
     .explain = planted, .onMark = PlantSeed, .onFinish = revealCrop},

    {.cell = FIELD, .action = Field::TREAD, .sound = "back",
     .tap = {{{arable, "Field#292", FLAT_NAME}, {room, "Field#300"}, {flatten, "Field#309", FLAT_NAME}}, "Field#319"},
     .explain = trodden, .onMark = tread, .onFinish = removeField},

    {.cell = CROP, .action = Crop::WATERING, .cost = &Tunables::FARM_SPRINKLE_WATER_AP,
     .sound = "water", .effect = "rain",
     .tap = {{{unripe}, {noWorms, "Crop#263"}, {hasAp, "Crop#270"}, {room, "Crop#282"}, {payAp, "Crop#292"}},
             "Crop#302"},
     .bulk = {{{unripe}, {noWorms}, {hasAp, "Crop#321"}, {room, "Crop#332"}, {payAp, "Crop#346"}}, "Crop#360"},
     .explain = tended, .onFinish = water},

    {.cell = CROP, .action = Crop::RID, .cost = &Tunables::FARM_TAKE_WARM_AP, .sound = "rid", .effect = "exterminate",
     .tap = {{{hasAp, "Crop#384"}, {worms, "Crop#390"}, {room, "Crop#397"}, {noBirds, "Crop#403"},
              {payAp, "Crop#413"}}, "Crop#422"},
     .bulk = {{{worms}, {hasAp, "Crop#438"}, {room, "Crop#445"}, {noBirds}, {payAp, "Crop#462"}}, "Crop#475"},
     .explain = tended, .onFinish = removeWorms},

    {.cell = CROP, .action = Crop::BIRD, .cost = &Tunables::FARM_TAKE_BIRD_AP, .sound = "bird", .effect = "driveaway",
     .tap = {{{hasAp, "Crop#497"}, {birds, "Crop#503"}, {room, "Crop#510"}, {payAp, "Crop#520"}}, "Crop#528"},
     .explain = tended, .onFinish = removeBirds},

    {.cell = CROP, .action = Crop::HARVST, .ownFarmOnly = true, .cost = &Tunables::FARM_HARVST_AP,
     .sound = "ok", .effect = "harvest",
     .tap = {{{ripe}, {hasAp, "Crop#560"}, {noWorms, "Crop#565"}, {noBirds, "Crop#572"}, {room, "Crop#579"},
              {payAp, "Crop#589"}}, "Crop#599"},
     .bulk = {{{ripe}, {noWorms}, {hasAp, "Crop#620"}, {room, "Crop#627"}, {payAp, "Crop#641"}}, "Crop#654"},
     .explain = tended, .onFinish = harvest},

    {.cell = CROP, .action = Crop::REMOVE, .ownFarmOnly = true, .sound = "back",
     .tap = {{{unripe}, {room, "Crop#680"}}},
     .explain = removed, .onFinish = removeCrop},

    {.cell = CROP, .action = Crop::FERTILIZER, .ownFarmOnly = true, .sound = "manure", .effect = "manure",
     .tap = {{{hasItem, "Crop#706"}, {unripe, "Crop#713"}, {room, "Crop#720"}, {payItem, "Crop#729"}}, "Crop#752"},
     .bulk = {{{hasItem, "Crop#767"}, {unripe}, {room, "Crop#780"}, {payItem, "Crop#793"}}, "Crop#819"},
     .explain = itemUsed, .onFinish = leaveManure},

    {.cell = CROP, .action = Crop::GUARD, .ownFarmOnly = true, .sound = "guard", .effect = "guard",
     .tap = {{{hasItem, "Crop#837"}, {unripe, "Crop#844"}, {room, "Crop#851"}, {payItem, "Crop#860"}}, "Crop#883"},
     .bulk = {{{hasItem, "Crop#898"}, {unripe}, {room, "Crop#911"}, {payItem, "Crop#924"}}, "Crop#950"},
     .explain = itemUsed, .onFinish = leaveGuard},

    {.cell = CROP, .action = Crop::FIXRANK, .ownFarmOnly = true, .sound = "midori", .effect = "manure1",
     .tap = {{{hasItem, "Crop#970"}, {lowerRank, "Crop#977"}, {unripe, "Crop#984"}, {room, "Crop#991"},
              {payItem, "Crop#1000"}}, "Crop#1023"},
     .bulk = {{{hasItem, "Crop#1038"}, {lowerRank}, {unripe}, {room, "Crop#1055"}, {payItem, "Crop#1068"}},
              "Crop#1094"},
     .explain = itemUsed, .onFinish = leaveRank},

    {.cell = CROP, .action = Crop::GROWWORM, .ownFarmOnly = true, .sound = "manure", .effect = "manure",
     .tap = {{{hasItem, "Crop#1112"}, {unripe, "Crop#1119"}, {room, "Crop#1126"}, {payItem, "Crop#1135"}}, "Crop#1158"},
     .bulk = {{{hasItem, "Crop#1173"}, {unripe}, {room, "Crop#1186"}, {payItem, "Crop#1199"}}, "Crop#1225"},
     .explain = itemUsed, .onFinish = leaveManure},
};
// clang-format on

} // namespace

// Both values are needed, because action numbers start again for each class: Soil::PLOW and
// Field::PLANT are both 0. The pointer leads into a constant table that lives as long as the
// program, so a caller may keep it across frames.
const CellRule* findCellRule(FarmObjClass cell, int action) {
    for (const CellRule& rule : rules) {
        if (rule.cell == cell && rule.action == action) return &rule;
    }
    // Reached for numbers without a row, such as Crop::ITEM or Soil::OBJE.
    return nullptr;
}

// The cost here and the one in the PLOW row name the same tunable; change them together, or the
// text will promise another price than the one charged.
std::string explainPlowing(MainFarmBase& farm) {
    return infoExplainPlowBase() + fieldCount("Soil#495") + " " + plowCost(farm, "Soil#496");
}

// Names its cost directly because no row is at hand yet; it must stay the tunable of the PLANT
// row.
std::string explainPlanting(MainFarmBase& farm) {
    return infoExplainPlantBase() + T::_("Field#840", seedName(farm), CROP_RANK_SEED_UNIT(), farm.batch.actionCount,
                                         AP_NAME(), farm.batch.apCost(tunables().FARM_SOW_THE_SEED_AP));
}

std::string explainTreading() {
    return infoExplainTreadBase() + fieldCount("Field#500");
}

// Reads the stock on each call, so the same function serves the opening text and the line after
// each use.
std::string explainItem(MainFarmBase& farm, const char* key) {
    const int item = farm.batch.selectObjectId;
    return T::_(key, AppFunc::getGameData().getItemData(item).name,
                CommonFunc::getItemNum(ItemKind::Item, user().getHaveItem(item).num, item));
}

} // namespace grelo
