/*
 * Works out what follows from a farm's cells and decorations: land levels, the ground a decoration
 * covers, whether a new one fits, and the block sent to the client. Object sizes and the cells of
 * each farm level come from the content tables. A decoration is turned into cell ids in one place,
 * and Placer uses those ids both to record what is covered and to test what is added.
 */
#include "localserver/farm/farm.h"

#include "localserver/core/registry.h"
#include "localserver/modules/events.h"

namespace grelo::server {
namespace {

constexpr int kHighestLandLevel = 100;

/// Each land level takes an hour longer than the one before.
int landExpAt(int level) {
    // Level 1 needs nothing, level 2 one hour, level 3 three hours and level 4 six.
    return kHour * level * (level - 1) / 2;
}

int cellAt(const Farm& farm, int x, int y) {
    for (const auto& [id, cell] : farm.cells) {
        if (cell.x == x && cell.y == y) return id;
    }
    return -1;
}

// The fallback serves both for an object the content does not know and for one that lacks the key.
int objectValue(Call& call, int objectId, const char* key, int fallback) {
    const Json& object = call.content.find("object", objectId);
    return object.is_null() ? fallback : object.value(key, fallback);
}

Json landRow(const Cell& cell) {
    const int level = cell.level();
    Json row;
    row["field_id"] = cell.id;
    row["status"] = cell.plowed ? 1 : 0;
    row["level"] = level;
    row["exp_base"] = landExpAt(level);
    // The cap matters only at the highest level, where cultivation can run past the next
    // threshold; below it, the level would already have risen.
    row["exp_now"] = std::min(cell.exp, landExpAt(level + 1));
    row["exp_next"] = landExpAt(level + 1);
    return row;
}

Json decorationRow(Call& call, const Decoration& decoration) {
    Json row;
    row["field_id"] = decoration.cell;
    row["object_id"] = decoration.objectId;
    row["reverse"] = decoration.reversed ? 1 : 0;
    row["w"] = objectValue(call, decoration.objectId, "size_x", 1);
    row["h"] = objectValue(call, decoration.objectId, "size_y", 1);
    row["owner"] = decoration.owner;
    return row;
}

} // namespace

// Climbs from level 1. Two and a half hours pass the one-hour threshold but not the three-hour
// one, which gives level 2.
int Cell::level() const {
    int level = 1;
    while (level < kHighestLandLevel && exp >= landExpAt(level + 1)) ++level;
    return level;
}

Cell* Farm::find(int cellId) {
    const auto cell = cells.find(cellId);
    return cell == cells.end() ? nullptr : &cell->second;
}

int Farm::plowedCount() const {
    return static_cast<int>(std::ranges::count_if(cells, [](const auto& entry) { return entry.second.plowed; }));
}

int highestFarmLevel(Call& call, FarmKind kind) {
    int highest = 0;
    for (const Json& row : call.content.rows("farm_field")) {
        if (row.at("farm_id").get<FarmKind>() == kind) highest = std::max(highest, row.at("level").get<int>());
    }
    return highest;
}

void growFarm(Call& call, Farm& farm, int level) {
    farm.level = level;
    for (const Json& row : call.content.rows("farm_field")) {
        if (row.at("farm_id").get<FarmKind>() != farm.kind || row.at("level").get<int>() > level) continue;
        const int id = row.at("id");
        // A cell that is already open keeps its ploughing, experience and plant, because
        // try_emplace leaves an existing id alone. For the same reason a lower level closes no
        // cells.
        farm.cells.try_emplace(id, Cell{.id = id, .x = row.at("x"), .y = row.at("y")});
    }
}

std::vector<int> footprint(Call& call, const Farm& farm, const Decoration& decoration) {
    const auto base = farm.cells.find(decoration.cell);
    // Without the base cell there are no coordinates to count from, so the whole footprint is
    // outside.
    if (base == farm.cells.end()) return {-1};
    int columns = objectValue(call, decoration.objectId, "size_x", 1);
    int rows = objectValue(call, decoration.objectId, "size_y", 1);
    if (decoration.reversed) std::swap(columns, rows);
    std::vector<int> ids{decoration.cell};
    // Runs row by row from the base cell, which is index 0 and already listed. For an object 2
    // wide and 3 high, i = 3 is the cell at x + 1, y + 1; reversed, with 3 columns, it is the one
    // at x, y + 1.
    for (int i = 1; i < columns * rows; ++i) {
        ids.push_back(cellAt(farm, base->second.x + i % columns, base->second.y + i / columns));
    }
    return ids;
}

// The covered cells are read once, here. While a Placer is in use, decorations should reach or
// leave the farm only through place(), or the two fall out of step.
Placer::Placer(Call& call, Farm& farm) : call_(call), farm_(farm) {
    for (const Decoration& decoration : farm.decorations) {
        for (const int id : footprint(call, farm, decoration)) covered_.insert(id);
    }
}

Obstacle Placer::place(const Decoration& decoration) {
    const std::vector<int> ids = footprint(call_, farm_, decoration);
    // The first obstacle met decides the answer, and neither the farm nor the covered cells change
    // until every cell has passed. Outside is tested first, because the other tests need a cell to
    // look at.
    for (const int id : ids) {
        const Cell* cell = farm_.find(id);
        if (!cell) return Obstacle::Outside;
        if (cell->plant) return Obstacle::Crop;
        if (cell->plowed) return Obstacle::Plowed;
        if (covers(id)) return Obstacle::Decoration;
    }
    covered_.insert(ids.begin(), ids.end());
    farm_.decorations.push_back(decoration);
    return Obstacle::None;
}

int decorationBonus(Call& call, const Farm& farm) {
    int bonus = 0;
    for (const Decoration& decoration : farm.decorations)
        bonus += objectValue(call, decoration.objectId, "harvest_up", 0);
    return bonus;
}

Json farmBlock(Call& call, const Farm& farm) {
    // A scarecrow that has run out counts as 0, not as a negative time; above 0, the plant rows
    // are told that one is standing.
    const Time scarecrowTime = std::max<Time>(farm.scarecrowUntil - call.now, 0);
    const Event harvestUp = runningEvent(call, EventKind::HarvestUp);
    const Event costDown = runningEvent(call, EventKind::CostDown);
    Json block = {
        {"level", farm.level},
        {"land", Json::array()},
        {"crop", Json::array()},
        {"object", Json::array()},
        {"fixed_object", Json::array()},
        {"scarecrow_time", scarecrowTime},
        {"harvest_up_rate", decorationBonus(call, farm)},
        {"event_harvest_up_rate", harvestUp.effect},
        {"event_harvest_up_expiry", formatTime(harvestUp.end)},
        {"event_cost_down_rate", costDown.effect},
        {"event_cost_down_expiry", formatTime(costDown.end)},
    };
    for (const auto& [id, cell] : farm.cells) {
        block["land"].push_back(landRow(cell));
        if (cell.plant) block["crop"].push_back(plantRow(id, *cell.plant, scarecrowTime > 0));
    }
    for (const Decoration& decoration : farm.decorations) block["object"].push_back(decorationRow(call, decoration));
    // Called last, so that the registry receives a block whose land, crops and objects are already
    // filled in.
    call.registry.completeFarmBlock(call, farm, block);
    return block;
}

} // namespace grelo::server
