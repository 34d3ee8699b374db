/*
 * Numbers the cells of a farm and converts between ids, grid positions and world positions. The
 * constructor fills one table, indexed by field id, with land, anchors and houses in that order,
 * and a second index from position to ids; the other public methods only read them. Lookups by
 * position also name the sort of cell they want, because cells of different sorts may share a
 * position.
 */
#include "game/farm/cells/farm_layout.h"

#include <algorithm>
#include <set>

#include "engine/base/fault.h"
#include "game/core/define_farm.h"
#include "game/data/master/master_lists.h"
#include "game/data/records/farm.h"

namespace grelo {
namespace {

// Ids size the per-cell tables and sizes drive loops, and both come from the server.
constexpr int highestFieldId = 9999;
constexpr int longestSide = 64;

bool standsOn(const AppFarmHouse& house, FarmType kind) {
    if (kind == FarmType::Resort) return false;
    if (kind == FarmType::Couple) return house.id != 0 && house.type != HouseTypeEnum::Myself;
    return house.type == HouseTypeEnum::Myself;
}

} // namespace

FarmLayout::FarmLayout(const MasterLists& master, FarmType kind, float screenWidth)
    : kind_(kind), ratio_(AppDefine::FARM_MY_WIDTH_RATIO * screenWidth / fieldWidth), land_(master.farmCells(kind)) {
    for (const AppField& field : land_) add(field, Use::Land);
    for (const AppField& field : master.fixedAnchors(kind)) add(field, Use::Anchor);
    for (const AppFarmHouse& record : master.m_appFarmHouse) {
        if (standsOn(record, kind) && !house(record.type)) addHouse(record);
    }

    std::set<int> columns;
    for (const Place& place : places_) {
        if (place.use != Use::None) columns.insert(place.field.x);
    }
    // Columns are counted as the distinct x values of all cells. With x from 0 to 9 there are 10,
    // so fieldNo gives 3 + 2 * 10 = 23 for cell (3, 2).
    columns_ = static_cast<int>(columns.size());
}

void FarmLayout::add(const AppField& field, Use use) {
    require(field.id >= 0 && field.id <= highestFieldId, "a farm cell's id is out of range");
    // Ids may arrive with gaps: id 7 in a table of 5 grows it to 8 and leaves slots 5 and 6 as
    // Use::None. The first cell to claim an id keeps it.
    if (field.id >= slotCount()) places_.resize(field.id + 1);
    Place& place = places_[field.id];
    if (place.use != Use::None) return;
    place = {field, use};
    idsByPosition_.emplace(CommonFunc::ConvertFieldXYToIndex(field.x, field.y), field.id);
}

void FarmLayout::addHouse(const AppFarmHouse& record) {
    // slotCount is read before the loop adds anything, so it is the id of the first house cell:
    // with 500 slots, the cells get 500 and upwards.
    houses_.push_back({record, slotCount()});
    for (int row = 0; row < AppDefine::HOUSE_COLLIDER_XY; ++row) {
        for (int column = 0; column < AppDefine::HOUSE_COLLIDER_XY; ++column) {
            add({.id = slotCount(), .x = record.x + column, .y = record.y + row}, Use::House);
        }
    }
}

const AppField* FarmLayout::find(int fieldId, Use use) const {
    return hasIndex(places_, fieldId) && places_[fieldId].use == use ? &places_[fieldId].field : nullptr;
}

const AppField& FarmLayout::place(int fieldId) const {
    const Place& found = at(places_, fieldId);
    require(found.use != Use::None, "the farm has no such cell");
    return found.field;
}

int FarmLayout::idAt(int x, int y, Use use) const {
    const auto [first, end] = idsByPosition_.equal_range(CommonFunc::ConvertFieldXYToIndex(x, y));
    const auto found = std::find_if(first, end, [&](const auto& entry) { return places_[entry.second].use == use; });
    return found == end ? -1 : found->second;
}

int FarmLayout::fieldNo(int fieldId) const {
    const AppField& field = place(fieldId);
    return field.x + field.y * columns_;
}

std::vector<int> FarmLayout::cellsUnder(const Footprint& footprint, int baseFieldId) const {
    const Use use = at(places_, baseFieldId).use;
    std::vector<int> ids;
    for (int row = 0; row < std::min(footprint.rows, longestSide); ++row) {
        for (int column = 0; column < std::min(footprint.columns, longestSide); ++column) {
            ids.push_back(idAt(footprint.x + column, footprint.y + row, use));
        }
    }
    return ids;
}

Vec2 FarmLayout::position(int x, int y) const {
    const bool single = kind_ == FarmType::Single || kind_ == FarmType::Friend;
    const Vec2 offset{AppDefine::FARM_MY_X_OFFSET,
                      single ? -AppDefine::FARM_MY_Y_OFFSET : -AppDefine::FARM_COUPLE_Y_OFFSET};
    // A step in x moves half a cell left and half a cell up, (-0.5, 0.5), and a step in y (0.5,
    // 0.5). The offset is added before scaling, so it counts in cells.
    return (Vec2(y - x, x + y) * 0.5f + offset) * cellSize();
}

Vec3 FarmLayout::ConvertFieldIDToPosition(int x, int y) const {
    // A step in x adds 1.1 to the depth and a step in y 0.1, so (2, 3) gets 2.5 and (3, 3) gets
    // 3.6.
    return {position(x, y), static_cast<float>(x) + 0.1f * static_cast<float>(x + y)};
}

Vec3 FarmLayout::ConvertFieldIDToPosition(int fieldId) const {
    const AppField& field = place(fieldId);
    return ConvertFieldIDToPosition(field.x, field.y);
}

const FarmLayout::House* FarmLayout::house(HouseTypeEnum type) const {
    const auto found = std::ranges::find(houses_, type, [](const House& entry) { return entry.record.type; });
    return found == houses_.end() ? nullptr : &*found;
}

const FarmLayout::House* FarmLayout::houseOf(const FarmOwnerUser& owner) const {
    // On a couple farm a part other than Husband or None gets the wife's house. Without a part,
    // and on other farms, the first house serves.
    if (kind_ == FarmType::Couple && owner.part != PartEnum::None) {
        return house(owner.part == PartEnum::Husband ? HouseTypeEnum::Husband : HouseTypeEnum::Wife);
    }
    return houses_.empty() ? nullptr : &houses_.front();
}

} // namespace grelo
