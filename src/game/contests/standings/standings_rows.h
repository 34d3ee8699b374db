#pragma once

#include <vector>

#include "engine/base/callback.h"
#include "game/contests/standings/standings_rules.h"
#include "game/data/records/users.h"

namespace grelo {

class Scroller;

/// Draws the rows of the standings into a dragged list: medals and places, names and scores, faces, and the mark on
/// the player's own row.
class StandingsRows {
public:
    /// The row pictures stretch over the list's width; their proportions give the row height.
    static float rowHeight(float listWidth, bool couples);

    /// Replaces the list's rows. `onUser` gets the user of a tapped name or face; empty on a mascot ranking, whose
    /// names take no taps. Returns the index of the own row, or -1.
    static int build(Scroller& list, const std::vector<RankingRanking>& rows, bool couples,
                     const std::vector<OtherUserData>& users, int playerId, Callback<int> onUser);
};

} // namespace grelo
