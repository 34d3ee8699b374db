#pragma once

#include <map>
#include <optional>
#include <set>

#include "localserver/farm/plant.h"

namespace grelo::server {

/// The protocol's "farm".
enum class FarmKind { Single, Couple, Resort };

struct Cell {
    int id = 0;
    int x = 0;
    int y = 0;
    bool plowed = false;
    /// Seconds of cultivation, which raise the land level.
    int exp = 0;
    std::optional<Plant> plant;

    int level() const;
};

struct Decoration {
    /// The corner of its footprint with the smallest x and y.
    int cell = 0;
    int objectId = 0;
    bool reversed = false;
    UserId owner = 0;
};

/// Why a decoration cannot stand somewhere: the protocol's "set_error".
enum class Obstacle { None, Outside, Plowed, Crop, Decoration };

/// A farm as of now. Changes last only when it is saved.
struct Farm {
    FarmKind kind = FarmKind::Single;
    /// A user id, or the couple's id on a couple farm.
    int owner = 0;
    int level = 0;
    /// Field levels that have been earned but not claimed yet.
    int points = 0;
    Time decorated = 0;
    Time scarecrowUntil = 0;
    /// The cells open at `level`, by id.
    std::map<int, Cell> cells;
    std::vector<Decoration> decorations;

    Cell* find(int cellId);
    int plowedCount() const;
};

/// Loads a farm and lets the time since it was saved pass. One that was never saved is bare, or, if it is a
/// neighbour's, planted.
Farm loadFarm(Call& call, FarmKind kind, int owner);
void saveFarm(Call& call, const Farm& farm);

int highestFarmLevel(Call& call, FarmKind kind);
/// Opens the cells of a higher level.
void growFarm(Call& call, Farm& farm, int level);

/// The ids of the cells under a decoration; -1 stands for a place outside the farm.
std::vector<int> footprint(Call& call, const Farm& farm, const Decoration& decoration);

/// Knows which cells the decorations cover, to test and add further ones.
class Placer {
public:
    Placer(Call& call, Farm& farm);

    bool covers(int cellId) const { return covered_.contains(cellId); }
    /// Adds the decoration to the farm unless something is in the way.
    Obstacle place(const Decoration& decoration);

private:
    Call& call_;
    Farm& farm_;
    std::set<int> covered_;
};

/// What the decorations add to a harvest, in thousandths.
int decorationBonus(Call& call, const Farm& farm);

/// The "farm" block.
Json farmBlock(Call& call, const Farm& farm);

} // namespace grelo::server
