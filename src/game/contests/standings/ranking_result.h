#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/contests/ranking/ranking_screen.h"
#include "game/data/records/items.h"
#include "game/data/records/rankings.h"

namespace grelo {

/// The player's result in the selected ranking once it has ended: its name and period, the place and score, the prizes
/// and the top score, with a line on the prizes and, the first time they come, the offer to share.
class RankingResult final : public RankingScreen {
public:
    explicit RankingResult(RankingScene& root);

    /// The line over the list, by the prizes' state and whether the player has a result.
    static std::string explainText(int receive, int rank);
    /// A prize's row: its name (a crop with its rank's word) and amount.
    static std::string prizeText(const ItemInfo& item);

    RankingSimpleData rankSimpleData;
    /// A rank of -1: the player has no result.
    RankingResultInfo rankResultInfo{.rank = -1};
    std::vector<ItemInfo> itemInfos;
    std::int64_t topHighScore = 0;
    /// 1 when the prizes came just now, 2 when they came before, 0 when there are none.
    int receive = 0;

private:
    Task loadOwn() override;
    void InitContent(const View& view) override;
    void setList();
    void OnSNS();
    /// The name of the selected ranking in the catalogue; empty for a mascot ranking.
    std::string catalogueName() const;

    Handle<GUI3DTextureBase> SNSBtn;
    Handle<GUI3DTextBase> explainText_;
};

} // namespace grelo
