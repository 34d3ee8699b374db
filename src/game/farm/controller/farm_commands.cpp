/*
 * Holds the rules that turn farm actions into server commands: which command carries an action on
 * a kind of cell, which message answers a result code, and when the owner's id goes along.
 * findActionCommand looks an action up in a static table, and addRefusals registers a list of
 * messages on a request. The remaining functions work on plain lists: they write the difference
 * between two sets of decorations as JSON rows, and merge result rows that belong to the same
 * crop.
 */
#include "game/farm/controller/farm_commands.h"

#include <algorithm>

#include "engine/io/json_writer.h"
#include "game/core/define_names.h"
#include "game/core/tunables.h"
#include "game/farm/work/crop.h"
#include "game/farm/work/field.h"
#include "game/farm/work/soil.h"
#include "game/net/command.h"

namespace grelo {
namespace {

using namespace AppDefine;
using enum ActionCommand::Owner;
using enum ActionCommand::Reply;

constexpr int otherwise = 0;
constexpr RefusalText::Name CROP_NAME = ITEM_KIND_CROP_NAME;
constexpr RefusalText::Name OBJECT_NAME = ITEM_KIND_OBJECT_NAME;
constexpr RefusalText decorationFailed{otherwise, "FarmServer#2014", OBJECT_NAME};

// clang-format off
const ActionCommand actionCommands[] = {
    {.api = "farm.plow_field", .cell = FarmObjClass::SOIL, .actions = {Soil::PLOW}, .reply = Work,
     .refusals = {{1, "FarmServer#846", FIELD_NAME, POSSESS_NAME}, {3, "FarmServer#849", AP_NAME},
                  {4, "FarmServer#852"}, {5, "FarmServer#855"}, {6, "FarmServer#858", FLAT_NAME},
                  {7, "FarmServer#861", CROP_NAME}, {8, "FarmServer#864", OBJECT_NAME},
                  {10, "FarmServer#867"}, {11, "FarmServer#870"}, {otherwise, "FarmServer#874"}}},

    {.api = "farm.seed", .cell = FarmObjClass::FIELD, .actions = {Field::PLANT},
     .owner = OnResort, .choice = "crop", .reply = Work,
     .refusals = {{1, "FarmServer#1022", STR_NAME}, {2, "FarmServer#1026"}, {3, "FarmServer#1030", AP_NAME},
                  {4, "FarmServer#1034"}, {5, "FarmServer#1038"}, {6, "FarmServer#1042"},
                  {7, "FarmServer#1046", CROP_NAME}, {8, "FarmServer#1050"}, {9, "FarmServer#1053"},
                  {10, "FarmServer#1056"}, {11, "FarmServer#1059"}, {12, "FarmServer#1062"},
                  {otherwise, "FarmServer#1066"}}},

    {.api = "farm.restore_field", .cell = FarmObjClass::FIELD, .actions = {Field::TREAD},
     .refusals = {{4, "FarmServer#912"}, {5, "FarmServer#915"}, {6, "FarmServer#918", FLAT_NAME},
                  {7, "FarmServer#921", CROP_NAME}, {10, "FarmServer#924"}, {11, "FarmServer#927"},
                  {otherwise, "FarmServer#930", FLAT_NAME}}},

    {.api = "farm.water", .cell = FarmObjClass::CROP, .actions = {Crop::WATERING},
     .owner = OnResortOrVisit, .reply = Care,
     .refusals = {{1, "FarmServer#1246"}, {3, "FarmServer#1250", AP_NAME}, {6, "FarmServer#1254", CROP_NAME},
                  {10, "FarmServer#1257"}, {11, "FarmServer#1260"}, {otherwise, "FarmServer#1264"}}},

    {.api = "farm.rid_worm", .cell = FarmObjClass::CROP, .actions = {Crop::RID},
     .owner = OnResortOrVisit, .reply = Care,
     .refusals = {{1, "FarmServer#1548"}, {3, "FarmServer#1552", AP_NAME}, {6, "FarmServer#1556", CROP_NAME},
                  {7, "FarmServer#1560"}, {10, "FarmServer#1563"}, {11, "FarmServer#1566"},
                  {otherwise, "FarmServer#1570"}}},

    {.api = "farm.harvest", .cell = FarmObjClass::CROP, .actions = {Crop::HARVST},
     .owner = OnResort, .reply = Harvest,
     .refusals = {{3, "FarmServer#1776", AP_NAME}, {5, "FarmServer#1780"}, {6, "FarmServer#1784", CROP_NAME},
                  {7, "FarmServer#1788"}, {8, "FarmServer#1792"}, {9, "FarmServer#1796"},
                  {10, "FarmServer#1799"}, {11, "FarmServer#1802"}, {12, "FarmServer#1805"},
                  {otherwise, "FarmServer#1809"}}},

    {.api = "farm.remove_crop", .cell = FarmObjClass::CROP, .actions = {Crop::REMOVE},
     .refusals = {{5, "FarmServer#1106"}, {6, "FarmServer#1110", CROP_NAME}, {7, "FarmServer#1114", CROP_NAME},
                  {10, "FarmServer#1117"}, {11, "FarmServer#1120"}, {otherwise, "FarmServer#1124"}}},

    {.api = "farm.repel_bird", .cell = FarmObjClass::CROP, .actions = {Crop::BIRD},
     .owner = OnResortOrVisit, .reply = Birds,
     .refusals = {{3, "FarmServer#1406", AP_NAME}, {5, "FarmServer#1410"}, {6, "FarmServer#1414", CROP_NAME},
                  {7, "FarmServer#1418"}, {10, "FarmServer#1421"}, {11, "FarmServer#1424"},
                  {otherwise, "FarmServer#1428"}}},

    {.api = "farm.use_item", .cell = FarmObjClass::CROP,
     .actions = {Crop::FERTILIZER, Crop::GUARD, Crop::FIXRANK, Crop::GROWWORM}, .choice = "item",
     .refusals = {{1, "FarmServer#1880"}, {2, "FarmServer#1883"}, {4, "FarmServer#1889", CROP_NAME},
                  {5, "FarmServer#1892"}, {6, "FarmServer#1895"}, {10, "FarmServer#1898"},
                  {11, "FarmServer#1901"}, {otherwise, "FarmServer#1905"}}},
};
// clang-format on

std::string beginnerLevel() {
    return std::to_string(tunables().PLAYER_BEGINNER_LEVEL);
}

// The cell is part of the comparison, so a decoration moved from cell 3 to cell 5 matches nothing:
// calcObjActionRemove writes [[3]] and calcObjActionSetup writes a row for cell 5.
bool sameDecoration(const UserPutObject& a, const UserPutObject& b) {
    return a.fieldId == b.fieldId && a.objectId == b.objectId && a.ReversalFlag == b.ReversalFlag &&
           a.ownerId == b.ownerId;
}

/// A list of rows for the decorations of `some` that `others` lacks.
std::string writeDifference(const Decorations& some, const Decorations& others,
                            void (*writeRow)(JsonWriter&, const UserPutObject&)) {
    JsonWriter rows;
    rows.beginArray();
    bool any = false;
    for (const UserPutObject& object : some) {
        // Only presence counts, not number: two equal entries in `some` are both skipped when
        // `others` has one.
        if (std::ranges::any_of(others, std::bind_front(sameDecoration, object))) continue;
        // The row opens on the same writer, so writeRow only adds the values between this bracket
        // and the endArray below.
        writeRow(rows.beginArray(), object);
        rows.endArray();
        any = true;
    }
    // The outer array is closed only when it holds a row; with no difference the result is an
    // empty string, not [].
    return any ? rows.endArray().text() : "";
}

} // namespace

std::string RefusalText::text() const {
    // The names are functions called here, not when the table is built, so beginnerLevel gives the
    // level in force at this moment. A missing name fills its place with an empty string.
    return T::_(key, first ? first() : "", second ? second() : "");
}

void addRefusals(Command& request, const std::vector<RefusalText>& refusals) {
    for (const RefusalText& refusal : refusals) {
        if (refusal.code == otherwise) {
            request.otherwise(refusal.text());
        } else {
            request.refusal(refusal.code, refusal.text());
        }
    }
}

const ActionCommand* findActionCommand(FarmObjClass cell, int action) {
    for (const ActionCommand& candidate : actionCommands) {
        // Both have to match, and the first entry wins. One entry may serve several actions, as
        // farm.use_item does for four, so the result alone does not tell which action was meant.
        // The pointer leads into the static table and stays valid.
        if (candidate.cell == cell && std::ranges::count(candidate.actions, action) > 0) return &candidate;
    }
    return nullptr;
}

// With user 0 selected, OnResort still answers true on a Resort, while OnResortOrVisit answers
// false. On a Friend farm with user 42 selected, farm.water names the owner and farm.harvest does
// not.
bool namesOwner(const ActionCommand& command, FarmType kind, int selected) {
    switch (command.owner) {
    case OnResort: return kind == FarmType::Resort;
    case OnResortOrVisit: return (kind == FarmType::Resort || kind == FarmType::Friend) && selected != 0;
    default: return false;
    }
}

std::vector<RefusalText> decorationRefusals(FarmType kind) {
    // Code 1 is worded apart for a Couple farm; the rows after it are the same for each kind, down
    // to the catch-all that ends the list.
    return {{1, kind == FarmType::Couple ? "FarmServer#1968" : "FarmServer#1970", OBJECT_NAME},
            {2, "FarmServer#1974", OBJECT_NAME},
            {3, "FarmServer#1977", INTE_NAME},
            {4, "FarmServer#1980", POSSESS_NAME},
            {5, "FarmServer#1983", OBJECT_NAME},
            {7, "FarmServer#1986", OBJECT_NAME},
            {11, "FarmServer#1989"},
            {12, "FarmServer#2011"},
            {13, "FarmServer#2014(2)"},
            decorationFailed};
}

std::string placementRefusal(int setError) {
    static constexpr RefusalText reasons[] = {{1, "FarmServer#1996"},
                                              {2, "FarmServer#1999", FLAT_NAME},
                                              {3, "FarmServer#2002", CROP_NAME},
                                              {4, "FarmServer#2005", OBJECT_NAME}};
    // This list has no catch-all row, so a code of 0 ends the search without a hit just as 9 does.
    const RefusalText* reason = std::ranges::find(reasons, setError, &RefusalText::code);
    // A reason the client does not know leaves the pop-up without words.
    return reason == std::end(reasons) ? std::string() : reason->text();
}

void addYellRefusals(Command& request) {
    constexpr int limitReached = 8;
    // This message comes ready made from a function and not from a key, so it cannot be a row of
    // the list below and is registered by itself.
    request.refusal(limitReached, YELL_LIMIT_COUNT_TEXT());
    addRefusals(request, {{1, "FarmServer#2155"},
                          {2, "FarmServer#2158"},
                          {3, "FarmServer#2161"},
                          {4, "FarmServer#2164"},
                          {5, "FarmServer#2167"},
                          {6, "FarmServer#2170", LEVEL_FARM_NAME, beginnerLevel},
                          {7, "FarmServer#2173"},
                          {otherwise, "FarmServer#2179"}});
}

std::string calcObjActionRemove(const Decorations& before, const Decorations& now) {
    return writeDifference(before, now,
                           [](JsonWriter& row, const UserPutObject& object) { row.value(object.fieldId); });
}

std::string calcObjActionSetup(const Decorations& before, const Decorations& now) {
    // The lists change places here: what `now` has and `before` lacks has come. Object 7 turned
    // from 0 to 1 in cell 3 gives [[3,7,1]], while the removal gives [[3]].
    return writeDifference(now, before, [](JsonWriter& row, const UserPutObject& object) {
        row.value(object.fieldId).value(object.objectId).value(object.ReversalFlag ? 1 : 0);
    });
}

// Rows of one crop with different ranks stay apart. The first row of a pair is copied whole, and
// later ones add only to num and sold.
std::vector<CropHarvstInfo> mergeHarvest(const std::vector<CropHarvstInfo>& rows) {
    constexpr std::int64_t unsold = -1;
    std::vector<CropHarvstInfo> merged;
    for (const CropHarvstInfo& row : rows) {
        const auto same = std::ranges::find_if(
            merged, [&row](const CropHarvstInfo& kept) { return kept.id == row.id && kept.rank == row.rank; });
        if (same == merged.end()) {
            merged.push_back(row);
            continue;
        }
        same->num += row.num;
        // -1 marks a row without a sale and must not enter the sum. Sold values of -1, 30 and 20
        // become 30, as 0 + 30, and then 50; if all are -1, the result stays -1.
        if (row.sold != unsold) same->sold = (same->sold == unsold ? 0 : same->sold) + row.sold;
    }
    return merged;
}

// Only the id is compared here, and only the damage is summed: rows of 2 and 3 for one crop become
// a single row with 5, its other fields taken from the first.
std::vector<CropBirdInfo> mergeBirdDamage(const std::vector<CropBirdInfo>& rows) {
    std::vector<CropBirdInfo> merged;
    for (const CropBirdInfo& row : rows) {
        const auto same = std::ranges::find(merged, row.id, &CropBirdInfo::id);
        if (same == merged.end()) {
            merged.push_back(row);
        } else {
            same->damage += row.damage;
        }
    }
    return merged;
}

} // namespace grelo
