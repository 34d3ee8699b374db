/*
 * Fills farms with crops and decorations so that they look lived in, and offers set-up commands
 * that change single cells, decorations or levels. landscape grows a farm to the level its owner
 * has earned and passes it to a Landscaper, which shows off the cell states in the first two plots
 * and divides the others between planting and decorating. Single cells go through arrange,
 * decorations through a Placer. The Farm is changed in memory, and whoever loaded it has to save
 * it.
 */
#include "localserver/farm/landscaping.h"

#include "localserver/core/registry.h"
#include "localserver/farm/growth.h"
#include "localserver/farm/visit.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

// setUpCells casts the index of a chosen word to this type, so its list of words must keep the
// same order.
enum class State { Flat, Plowed, Sprout, Growing, Budding, Dry, Wormy, Guarded, Ranked, Ripe, Birds };
using enum State;

/// The layouts number their cells plot by plot, three rows of three.
constexpr int kPlotSide = 3;
// A cell's id divided by this gives its plot, the remainder its place there: cell 23 is place 5 of
// plot 2, which lies in row 1.
constexpr int kPlotCells = kPlotSide * kPlotSide;

// Flat and Plowed need no crop, as arrange returns before it looks at cropId.
struct Bed {
    State state;
    int cropId = 0;
};

/// The first two plots of every made-up farm, cell by cell, show each state that a cell can be in.
constexpr Bed kShowcase[] = {
    {Growing, 7}, {Sprout, 7}, {Wormy, 7}, {Dry, 20},    {Dry, 20},   {Ripe, 4}, {Ripe, 4}, {Ripe, 10}, {Guarded, 13},
    {Plowed},     {Plowed},    {Plowed},   {Ranked, 13}, {Birds, 11}, {Flat},    {Flat},    {Flat},     {Flat},
};

// The first crop also serves fillUp for plowed cells left empty.
constexpr int kPlotCrops[] = {20, 7, 21, 11, 14, 9, 22, 13, 15, 8, 12, 16, 25, 6, 17, 26};
constexpr int kCouplePlotCrops[] = {24, 22, 23, 21, 14, 20};
// Each entry is the pattern of one plot, with one state for each of its three rows.
constexpr State kPlotRows[][kPlotSide] = {{Ripe, Ripe, Budding}, {Budding, Ripe, Ripe}, {Budding, Growing, Growing}};

/// A decoration, placed from the corner of its plot with the smallest x and y.
struct Piece {
    int objectId;
    int x;
    int y;
};

const std::vector<Piece> kGardens[] = {
    {{21, 0, 0}, {10, 2, 2}, {4, 0, 2}, {4, 1, 2}, {15, 2, 0}},
    {{22, 1, 1}, {3, 0, 0}, {3, 1, 0}, {3, 2, 0}, {9, 0, 2}, {4, 0, 1}},
    {{29, 0, 0}},
    {{24, 1, 1}, {5, 0, 2}, {6, 0, 1}, {1, 0, 0}, {1, 1, 0}, {7, 2, 0}},
    {{20, 0, 0}, {11, 2, 2}, {19, 0, 2}, {16, 2, 0}},
    {{30, 0, 0}},
    {{25, 0, 0}, {18, 2, 0}, {10, 2, 2}, {4, 1, 2}, {12, 0, 2}},
    {{27, 1, 0}, {13, 0, 2}, {4, 0, 1}, {8, 0, 0}},
    {{23, 1, 1}, {17, 0, 1}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}},
    {{28, 1, 0}, {6, 0, 2}, {5, 0, 1}, {3, 0, 0}},
    {{26, 0, 0}, {11, 2, 2}, {11, 1, 2}, {11, 2, 1}, {12, 0, 2}, {14, 2, 0}},
};
const std::vector<Piece> kWeddingGarden = {{32, 1, 1}, {31, 0, 2}, {31, 2, 0}, {3, 0, 0}, {4, 0, 1}, {4, 1, 0}};
constexpr int kFlowerBed = 4;
// Fields that layOut leaves unplowed below the owner's limit.
constexpr int kSpareFields = 3;

// Replaces whatever grew in the cell but keeps its exp. A plant starts watered and two fifths
// grown, and the switch then changes what sets its state apart: with a ripeAt of 100, Growing
// stands at 40, Budding at 70 and Ripe at 100.
void arrange(Call& call, Cell& cell, const Bed& bed) {
    cell.plowed = bed.state != Flat;
    cell.plant.reset();
    if (bed.state == Flat || bed.state == Plowed) return;
    // Sown only to learn the crop's ripening time and repeats; the plant in the cell is built anew
    // from them.
    const Plant seedling = sow(call, bed.cropId);
    const int ripeAt = seedling.ripeAt;
    Plant& plant = cell.plant.emplace(Plant{.cropId = bed.cropId,
                                            .growth = ripeAt * 2 / 5,
                                            .ripeAt = ripeAt,
                                            .water = call.content.constant("FARM_MAX_WATER"),
                                            .repeatsLeft = seedling.repeatsLeft});
    switch (bed.state) {
    case Sprout: plant.growth = 0; break;
    case Budding: plant.growth = ripeAt * 7 / 10; break;
    case Dry: plant.water = 0; break;
    case Wormy: plant.wormsAt = plant.growth; break;
    case Guarded: plant.guard = 3 * kHour; break;
    // The harvest takes the higher of this and the earned rank, so it is a lower bound.
    case Ranked: plant.fixedRank = Rank::A; break;
    // Falls through because the birds come to a ripe plant, which needs the full growth as well.
    case Birds: plant.birdStay = kHour; [[fallthrough]];
    case Ripe: plant.growth = ripeAt; break;
    default: break;
    }
}

/// Makes up the farm of someone who has played for a while.
class Landscaper {
public:
    /// `keepers` own the decorations, in turn.
    Landscaper(Call& call, Farm& farm, std::vector<UserId> keepers)
        : call_(call), farm_(farm), placer_(call, farm), keepers_(std::move(keepers)), variety_(farm.owner) {}

    // Gives the showcase the cells with ids below 18 and gathers the rest by plot. A plot whose
    // number is divisible by 3 is decorated, the others are planted while fields remain.
    void layOut(int fieldMax) {
        std::map<int, std::vector<Cell*>> plots;
        for (auto& [id, cell] : farm_.cells) {
            if (id < std::ssize(kShowcase)) {
                arrange(call_, cell, kShowcase[id]);
            } else {
                plots[id / kPlotCells].push_back(&cell);
            }
        }
        for (const auto& [plot, cells] : plots) {
            // Counted anew for each plot, as planting plows. With a fieldMax of 40 the limit is
            // 37: the showcase's 14 plowed cells and two plots make 32, and a third plot would
            // make 41.
            const bool hasFieldsLeft = farm_.plowedCount() + kPlotCells <= fieldMax - kSpareFields;
            if (plot % 3 != 0 && hasFieldsLeft) {
                plant(cells);
            } else {
                decorate(cells);
            }
        }
    }

    /// Leaves no cell unused.
    void fillUp() {
        // Runs after layOut, which settles what is plowed. The result of place is ignored, so a
        // cell where the flower bed meets an obstacle stays as it is.
        for (auto& [id, cell] : farm_.cells) {
            if (cell.plowed && !cell.plant) arrange(call_, cell, {Growing, kPlotCrops[0]});
            if (!cell.plowed) placer_.place({id, kFlowerBed, false, keepers_.front()});
        }
    }

private:
    void plant(const std::vector<Cell*>& cells) {
        const auto crops = farm_.kind == FarmKind::Couple ? std::span<const int>(kCouplePlotCrops) : kPlotCrops;
        // The owner's id shifts the choice so that farms differ: for owner 5 the second field
        // takes index 6, which is crop 22. fields_ may only advance after this line, since the
        // rows use the same count.
        const int cropId = crops[(variety_ + fields_) % crops.size()];
        const auto& rows = kPlotRows[fields_++ % std::size(kPlotRows)];
        for (Cell* cell : cells) {
            arrange(call_, *cell, {rows[cell->id % kPlotCells / kPlotSide], cropId});
            // Older-looking land on higher farms, with small differences inside a plot: at level
            // 4, place 5 gets 16 + 5 = 21 hours.
            cell->exp = (farm_.level * farm_.level + cell->id % kPlotCells) * kHour;
        }
    }

    // Puts one garden on a plot and passes over pieces whose spot is not among its cells. The
    // cells must not be empty, or there is no corner to measure from; layOut makes a plot's list
    // only when it has a cell for it.
    void decorate(const std::vector<Cell*>& cells) {
        // The first decorated plot of a couple farm gets the wedding garden.
        const bool isWedding = farm_.kind == FarmKind::Couple && gardens_ == 0;
        const auto& garden = isWedding ? kWeddingGarden : kGardens[(variety_ + gardens_) % std::size(kGardens)];
        // gardens_ advances here, after it has picked the garden, so on a couple farm the wife and
        // the husband own gardens in turn.
        const UserId keeper = keepers_[gardens_++ % keepers_.size()];
        const int left = std::ranges::min(cells, {}, &Cell::x)->x;
        const int top = std::ranges::min(cells, {}, &Cell::y)->y;
        for (const Piece& piece : garden) {
            for (const Cell* cell : cells) {
                if (cell->x == left + piece.x && cell->y == top + piece.y) {
                    placer_.place({cell->id, piece.objectId, false, keeper});
                }
            }
        }
    }

    Call& call_;
    Farm& farm_;
    Placer placer_;
    std::vector<UserId> keepers_;
    // The farm's owner id, used as an offset into the crops and gardens.
    int variety_;
    int fields_ = 0;
    int gardens_ = 0;
};

void landscape(Call& call, Farm& farm, bool fillsUp) {
    const auto couple = farm.kind == FarmKind::Couple ? findCouple(call, farm.owner) : std::nullopt;
    const User keeper = loadUser(call, couple ? couple->wife : farm.owner);
    // Grown before the layout, which goes over the cells the farm has by then and uses its level
    // for the land's exp.
    growFarm(call, farm, earnedFarmLevel(call, farm.kind, couple ? couple->level : keeper.level));
    Landscaper landscaper(call, farm, couple ? std::vector{couple->wife, couple->husband} : std::vector{keeper.id});
    landscaper.layOut(couple ? coupleFieldMax(call, *couple) : keeper.fieldMax);
    if (fillsUp) landscaper.fillUp();
}

// A married user also gets the couple farm and the spouse's single farm made up. Only the Veteran
// preset has the gaps filled.
void prepareFarms(Call& call, Preset preset) {
    if (preset == Preset::New) return;
    std::vector<Farm> farms{{FarmKind::Single, call.user}, {FarmKind::Resort, call.user}};
    if (const auto couple = coupleOf(call, call.user)) {
        farms.push_back({FarmKind::Couple, couple->id});
        farms.push_back({FarmKind::Single, couple->spouseOf(call.user)});
    }
    for (Farm& farm : farms) {
        landscape(call, farm, preset == Preset::Veteran);
        saveFarm(call, farm);
    }
}

Farm farmArgument(Call& call) {
    const auto kind = FarmKind(call.form.has("farm") ? call.form.choice("farm", {"single", "couple", "resort"}) : 0);
    // Without an owner argument it is the caller's farm; on a couple farm visitFarm gets a user
    // here, not the couple's id.
    auto visit = visitFarm(call, kind, call.form.integerOr("owner", call.user));
    if (!visit) refuseMalformed("farm");
    return std::move(visit->farm);
}

void setUpCells(Call& call) {
    Farm farm = farmArgument(call);
    const auto state = State(call.form.choice("state", {"flat", "plowed", "sprout", "growing", "budding", "dry",
                                                        "wormy", "guarded", "ranked", "ripe", "birds"}));
    for (Cell* cell : chosenCells(call, farm, kBadRequest)) {
        // A decoration goes as soon as its footprint touches the cell, even if it is anchored
        // elsewhere; otherwise it would stand on the arranged cell.
        std::erase_if(farm.decorations, [&](const Decoration& decoration) {
            return std::ranges::count(footprint(call, farm, decoration), cell->id) > 0;
        });
        arrange(call, *cell, {state, call.form.integerOr("crop", kShowcase[0].cropId)});
    }
    saveFarm(call, farm);
}

void setUpDecoration(Call& call) {
    Farm farm = farmArgument(call);
    const Decoration decoration{call.form.integer("field"), call.form.integer("object"), false, call.user};
    // An obstacle refuses the command before the save, so the stored farm stays unchanged.
    if (Placer(call, farm).place(decoration) != Obstacle::None) refuseMalformed("field");
    saveFarm(call, farm);
}

void setUpFarmLevel(Call& call) {
    Farm farm = farmArgument(call);
    // The range starts at the current level, so a farm can be raised but not lowered.
    growFarm(call, farm, call.form.integer("level", farm.level, highestFarmLevel(call, farm.kind)));
    saveFarm(call, farm);
}

} // namespace

bool landscapeIfNeighbours(Call& call, Farm& farm) {
    const auto couple = farm.kind == FarmKind::Couple ? findCouple(call, farm.owner) : std::nullopt;
    // The higher id of a couple decides, so one player among the two is enough to leave their farm
    // alone.
    if ((couple ? std::max(couple->husband, couple->wife) : farm.owner) >= kFirstPlayerId) return false;
    landscape(call, farm, false);
    return true;
}

void addLandscapingModule(Registry& registry) {
    registry.prepare(prepareFarms);
    registry.setUp("cell", "field state [crop] [farm] [owner]", setUpCells);
    registry.setUp("decoration", "field object [farm] [owner]", setUpDecoration);
    registry.setUp("farm_level", "level [farm] [owner]", setUpFarmLevel);
}

} // namespace grelo::server
