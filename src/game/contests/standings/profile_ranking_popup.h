#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/records/rankings.h"
#include "game/data/screen_kinds.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Pager;

/// A user's past ranking results on the profile, three to a page. It sends nothing: the profile fetches the results
/// and hands them over.
class ProfileRankingPopup final : public Popup {
public:
    /// One row, from either kind of result.
    struct RankComList {
        int id = 0;
        std::string name;
        int status = 0;
        int rank = 0; ///< 0 when the user was not ranked.
        std::int64_t score = 0;
        bool end = false;
        RankingRSKind kind = RankingRSKind::Regular;
    };

    ProfileRankingPopup();

    /// Copies the results, event results first, and shows the first page.
    void setInfo(const std::vector<RankingRegularResultItemInfo>& regular,
                 const std::vector<RankingSpecialResultItemInfo>& special);

    const std::vector<RankComList>& rows() const { return rankComList; }

    /// The texts of a row, by the row's values.
    static std::string statusText(int status);
    static std::string joinText(int rank);
    static std::string rankText(int rank);

private:
    void InitView(const View& view) override;
    void setList();
    void OnNo();

    std::vector<RankComList> rankComList;
    Handle<Pager> pager_;
    View list_;
};

} // namespace grelo
