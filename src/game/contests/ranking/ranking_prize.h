#pragma once

#include <string>
#include <vector>

#include "game/contests/ranking/ranking_screen.h"
#include "game/data/records/rankings.h"

namespace grelo {

/// The places of one prize tier, after the tier before it: "1st", "2nd to 5th".
std::string prizeTierText(int index, int rank, int previousRank);

/// The prize tiers of the selected ranking: the places of each tier beside one row for each of its items.
class RankingPrize final : public RankingScreen {
public:
    explicit RankingPrize(RankingScene& root);

private:
    Task loadOwn() override;
    void InitContent(const View& view) override;
    void OnList() override;
    void setList();
    /// One item's row, whose picture fixes its height.
    float rowHeight() const;

    std::vector<RankingReward> rankRewardList;
};

} // namespace grelo
