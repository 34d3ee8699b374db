#pragma once

#include "localserver/modules/inventory.h"

namespace grelo::server {

/// A crop in a field. All amounts are seconds. The client projects the same rules between two replies.
struct Plant {
    static constexpr int kNoWorms = -1;

    int cropId = 0;
    int growth = 0;
    int ripeAt = 0;
    int water = 0;
    /// How long it has grown without water, which lowers its rank but not its pace.
    int thirst = 0;
    /// The growth at which worms come and halt it.
    int wormsAt = kNoWorms;
    int guard = 0;
    /// How long birds are still going to sit on it once it is ripe.
    int birdStay = 0;
    /// Pieces lost to the birds.
    int damage = 0;
    int repeatsLeft = 0;
    Rank fixedRank = Rank::Seed;

    bool isRipe() const { return growth >= ripeAt; }
    bool hasWorms() const { return wormsAt != kNoWorms && growth >= wormsAt; }

    /// Lets time pass in one kind of weather. `rainWater` is what rain keeps in the soil, 0 on a dry day;
    /// a scarecrow stands for the first `scarecrow` seconds.
    void advance(int seconds, int rainWater, int scarecrow);
    /// Growth at once, as by fertilizer.
    void hasten(int seconds);
};

/// A new seedling. The dice decide whether worms and birds will come.
Plant sow(Call& call, int cropId);
/// Sets back a plant that bears again after a harvest.
void regrow(Call& call, Plant& plant);

/// A row of the farm block's "crop" list.
Json plantRow(int cellId, const Plant& plant, bool scarecrowStands);

} // namespace grelo::server
