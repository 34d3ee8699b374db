#pragma once

#include <vector>

#include "game/contests/ranking/ranking_screen.h"
#include "game/contests/standings/standings_rules.h"
#include "game/data/records/users.h"

namespace grelo {

/// The standings of the selected ranking on its own, high and circle tabs: one row a player, or a couple.
class RankingRank final : public RankingScreen {
public:
    explicit RankingRank(RankingScene& root);

    /// The reply now shown, and the row of the player in it (-1 for none).
    const StandingsReply& shown() const { return reply_; }
    int ownIdx = -1;

private:
    Task loadOwn() override;
    void InitContent(const View& view) override;
    void OnVote() override;

    Task loadStandings();
    void setList();
    void setTab();
    void OnTabTap(RankingRankTabKind tab);
    void setButtons();
    void openProfile(int userId);

    StandingsReply reply_;
    std::vector<OtherUserData> userList;
    std::vector<RankingRanking> rankRankingList;
    TaskHandle tabLoad_;

    View content_;
    Handle<GUI3DTextBase> windowText;
    Handle<GUI3DTextureBase> periodBG;
    Handle<GUI3DTextBase> periodText;
    Handle<GUI3DTextureBase> rewardIcon;
    View tabs_;
};

} // namespace grelo
