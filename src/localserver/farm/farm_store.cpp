/*
 * Keeps farms in the database and lets time pass for them when they are loaded, not in the
 * background. A farm is stored as one main row with the moment of saving, plus rows for its lands,
 * plants and decorations. Loading opens the cells of the level, puts the stored contents on them
 * and then replays the weather since the save. Saving writes everything afresh with the present as
 * the new starting point, so it expects a farm that has been loaded up to now.
 */
#include "localserver/core/registry.h"
#include "localserver/farm/farm.h"
#include "localserver/farm/landscaping.h"
#include "localserver/modules/weather.h"

namespace grelo::server {
namespace {

/// Left alone for this long, a neighbour has harvested and sown again.
constexpr int kNeighbourRound = 6 * kHour;

Plant plantOf(const Json& row) {
    return {.cropId = row.at("crop"),
            .growth = row.at("growth"),
            .ripeAt = row.at("ripe_at"),
            .water = row.at("water"),
            .thirst = row.at("thirst"),
            .wormsAt = row.at("worms_at"),
            .guard = row.at("guard"),
            .birdStay = row.at("bird_stay"),
            .damage = row.at("damage"),
            .repeatsLeft = row.at("repeats_left"),
            .fixedRank = row.at("fixed_rank")};
}

// The cells must be open already. Land and plants stored for a cell that is not open are skipped,
// and the next save drops them.
void loadContents(Call& call, Farm& farm) {
    const Database::Values key{farm.kind, farm.owner};
    for (const Json& row : call.db.rows("SELECT cell, plowed, exp FROM lands WHERE kind = ? AND owner = ?", key)) {
        if (Cell* cell = farm.find(row.at("cell"))) {
            cell->plowed = row.at("plowed") == 1;
            cell->exp = row.at("exp");
        }
    }
    for (const Json& row : call.db.rows("SELECT * FROM plants WHERE kind = ? AND owner = ?", key)) {
        if (Cell* cell = farm.find(row.at("cell"))) cell->plant = plantOf(row);
    }
    for (const Json& row : call.db.rows("SELECT * FROM decorations WHERE kind = ? AND owner = ? ORDER BY cell", key)) {
        farm.decorations.push_back({row.at("cell"), row.at("object"), row.at("reversed") == 1, row.at("placed_by")});
    }
}

/// Day by day, because the weather changes at midnight. The last step may take no time: rain still wets the soil.
void passTime(Call& call, Farm& farm, Time from) {
    // A farm saved at 22:00 and loaded at 02:00 takes two steps of two hours, each with the
    // weather of its own day. A saved time later than the present counts as the present.
    for (Time time = std::min(from, call.now);;) {
        const Time midnight = endOfDay(time);
        const auto seconds = static_cast<int>(std::min(midnight, call.now) - time);
        // The part of this step that the scarecrow still covers: with three hours left in a step
        // of ten it is three hours, and in later steps it is 0.
        const auto scarecrow = static_cast<int>(std::clamp<Time>(farm.scarecrowUntil - time, 0, seconds));
        const bool rains = watersCrops(weatherOn(call, dayOf(time)));
        const int rainWater = rains ? call.content.constant("FARM_WATER_ADD_WATER") : 0;
        for (auto& [id, cell] : farm.cells) {
            if (cell.plant) cell.plant->advance(seconds, rainWater, scarecrow);
        }
        // If the present is exactly midnight the loop goes round once more, with a step of no
        // length that brings in the new day's rain.
        if (midnight > call.now) return;
        time = midnight;
    }
}

} // namespace

Farm loadFarm(Call& call, FarmKind kind, int owner) {
    Farm farm{.kind = kind, .owner = owner};
    const Json row = call.db.row("SELECT * FROM farms WHERE kind = ? AND owner = ?", {kind, owner});
    // A farm without a row counts as saved at time 0, so a neighbour's is landscaped on its first
    // load.
    const Time saved = row.is_null() ? 0 : row.at("saved").get<Time>();
    if (call.now - saved > kNeighbourRound && landscapeIfNeighbours(call, farm)) {
        // Saved before the rain of the day is applied. The next load starts from this moment and
        // brings in that day's weather itself.
        saveFarm(call, farm);
        passTime(call, farm, call.now);
    } else if (row.is_null()) {
        // Opens only the cells of level 0. Nothing is written, so the farm stays without a row
        // until something saves it.
        growFarm(call, farm, 0);
    } else {
        farm.points = row.at("points");
        farm.decorated = row.at("decorated");
        // The order from here on matters: passTime() reads the scarecrow's end and works on the
        // plants, and those can be placed only once growFarm() has opened their cells.
        farm.scarecrowUntil = row.at("scarecrow_until");
        growFarm(call, farm, row.at("level"));
        loadContents(call, farm);
        passTime(call, farm, saved);
    }
    return farm;
}

void saveFarm(Call& call, const Farm& farm) {
    const auto [kind, owner] = std::pair(farm.kind, farm.owner);
    // Relies on the primary key of kind and owner to replace the old row. The values go by
    // position here and in the inserts below, so they must follow the column order of the tables.
    call.db.run("REPLACE INTO farms VALUES (?, ?, ?, ?, ?, ?, ?)",
                {kind, owner, farm.level, farm.points, farm.decorated, farm.scarecrowUntil, call.now});
    // The old rows are removed first, because a harvested plant or a lifted decoration is simply
    // absent from the farm and no insert would clear it.
    call.db.run("DELETE FROM lands WHERE kind = ? AND owner = ?", {kind, owner});
    call.db.run("DELETE FROM plants WHERE kind = ? AND owner = ?", {kind, owner});
    call.db.run("DELETE FROM decorations WHERE kind = ? AND owner = ?", {kind, owner});
    for (const auto& [id, cell] : farm.cells) {
        // Bare land is not stored; a missing row loads as the same unploughed cell without
        // experience. A plant is stored whether or not its land has a row.
        if (cell.plowed || cell.exp > 0) {
            call.db.run("INSERT INTO lands VALUES (?, ?, ?, ?, ?)", {kind, owner, id, cell.plowed, cell.exp});
        }
        if (!cell.plant) continue;
        const Plant& plant = *cell.plant;
        call.db.run("INSERT INTO plants VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {kind, owner, id, plant.cropId, plant.growth, plant.ripeAt, plant.water, plant.thirst,
                     plant.wormsAt, plant.guard, plant.birdStay, plant.damage, plant.repeatsLeft, plant.fixedRank});
    }
    for (const Decoration& decoration : farm.decorations) {
        call.db.run("INSERT INTO decorations VALUES (?, ?, ?, ?, ?, ?)",
                    {kind, owner, decoration.cell, decoration.objectId, decoration.reversed, decoration.owner});
    }
}

namespace {

/// An ended couple's farm is closed for good: its decorations were given back with the divorce.
void closeCoupleFarm(Call& call, const Deed& deed) {
    if (deed.kind != Deed::Kind::EndMarriage) return;
    for (const char* sql :
         {"DELETE FROM farms WHERE kind = ? AND owner = ?", "DELETE FROM lands WHERE kind = ? AND owner = ?",
          "DELETE FROM plants WHERE kind = ? AND owner = ?", "DELETE FROM decorations WHERE kind = ? AND owner = ?"}) {
        // The deed's subject is the couple's id. The kind has to be part of the condition, because
        // a user's single farm may have the same number as its owner.
        call.db.run(sql, {FarmKind::Couple, deed.subject});
    }
}

} // namespace

void addFarmStoreModule(Registry& registry) {
    // An existing table is left as it is, so a column added here does not reach a database that
    // already has the table, while the inserts by position would expect it. The key of decorations
    // allows one to start on each cell.
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS farms (
            kind INTEGER, owner INTEGER, level INTEGER, points INTEGER, decorated INTEGER, scarecrow_until INTEGER,
            saved INTEGER, PRIMARY KEY (kind, owner));
        CREATE TABLE IF NOT EXISTS lands (
            kind INTEGER, owner INTEGER, cell INTEGER, plowed INTEGER, exp INTEGER, PRIMARY KEY (kind, owner, cell));
        CREATE TABLE IF NOT EXISTS plants (
            kind INTEGER, owner INTEGER, cell INTEGER, crop INTEGER, growth INTEGER, ripe_at INTEGER, water INTEGER,
            thirst INTEGER, worms_at INTEGER, guard INTEGER, bird_stay INTEGER, damage INTEGER, repeats_left INTEGER,
            fixed_rank INTEGER, PRIMARY KEY (kind, owner, cell));
        CREATE TABLE IF NOT EXISTS decorations (
            kind INTEGER, owner INTEGER, cell INTEGER, object INTEGER, reversed INTEGER, placed_by INTEGER,
            PRIMARY KEY (kind, owner, cell)))");
    registry.listen(closeCoupleFarm);
}

} // namespace grelo::server
