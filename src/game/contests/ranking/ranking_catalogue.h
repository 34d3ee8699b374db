#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/io/json.h"
#include "game/data/records/rankings.h"
#include "game/data/screen_kinds.h"
#include "game/net/command.h"

namespace grelo {

/// Where a ranking's banner comes from.
struct RankingBanner {
    std::string imagePath;
    int imageVersion = -1;
};

/// The rankings that are on, as the last "ranking.list" reply has them.
struct RankingCatalogue {
    std::vector<RankingRegularInfo> rankRegularInfoList;
    std::vector<RankingSpecialInfo> rankSpecialInfoList;
    std::vector<RankingSuperInfo> rankSuperInfoList;
    std::vector<RankingMascotInfo> rankMascotInfoList;

    /// Every list anew; a family that the reply lacks is empty.
    void read(const Json& reply);
    /// The banner of the first ranking of that family with that id, or null.
    const RankingBanner* banner(RankingRSKind family, int id) const;
    /// The same for the selected ranking.
    const RankingBanner* selectedBanner() const;

private:
    mutable RankingBanner found_;
};

/// The field that names the selected ranking: "rid" for a standing ranking, "sid" for the others.
CommandField selectedRankingField();

/// Whether a time of the server lies before the last reply's time. An empty time is long past.
bool hasEnded(std::string_view dttm);

/// The period text under a banner: the end while it runs, then the counting or the result time. Regular rankings say
/// nothing once ended, and a ranking without periods (`interval` 0) never does.
std::string periodText(RankingRSKind family, std::string_view end, std::string_view result, int status, int interval);

} // namespace grelo
