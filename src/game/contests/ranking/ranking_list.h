#pragma once

#include <optional>

#include "game/contests/ranking/ranking_screen.h"

namespace grelo {

/// Where a grid of super, special and regular banners, in that order, puts a ranking: -1 for none.
int gridIndexOf(const RankingCatalogue& catalogue, RankingRSKind family, int id);

/// Every ranking that is on, as banners: the mascot rankings over the top, then a grid of two columns of the super,
/// special and standing rankings, each with its period. A banner opens the standings or the contest's voting screen.
class RankingList final : public RankingScreen {
public:
    explicit RankingList(RankingScene& root);

    /// The last ranking opened from here, to which the list scrolls back.
    struct TappedRankingInfo {
        int id = 0;
        RankingRSKind kind = RankingRSKind::Regular;
    };

private:
    Task loadOwn() override;
    void InitHeader(const View& screen) override;
    Action wayBack() const override;
    void setList();
    void buildMascot(int index, const RankingMascotInfo& info, float top);
    void buildCell(int cell, int index, RankingRSKind family, const RankingBanner& banner, std::string period,
                   bool reward, bool entried);

    void OnStandTap(int index);
    void OnEventTap(int index);
    void OnSuperBannerTap(int index);
    void OnMascotBannerTap(int index);
    /// Opens what a contest-backed banner leads to: its standings once results are out, else its voting screen.
    void openContestBacked(RankingRSKind family, int id, int status, int contestId);
    void OnFarm();
    void OnFriend();
    void OnGift();

    Handle<GUI3DTextureBase> mascotWindow, listWindow;
    std::optional<TappedRankingInfo> tappedRankingInfo;
};

} // namespace grelo
