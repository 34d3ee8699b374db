#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/kinds.h"

namespace grelo {

class Fields;

/// The player's standing in the co-op bonus: "before" as it was last seen, "after" as it is now.
struct CoopBonusConfirmResultInfo {
    struct RankInfo {
        int rank = 0;
        /// Needed for the rank.
        std::int64_t score = 0;
        ItemKind reward_item_kind = ItemKind::Crop;
        int reward_item_id = 0;
        int reward_item_num = 0;

        void describe(Fields& f);
    };

    std::int64_t before_score = 0;
    int before_rank = 0;
    std::int64_t after_score = 0;
    int after_rank = 0;
    std::string ed_dttm;
    std::vector<RankInfo> rank_list;
    int friend_num = 0;
    int friend_pow = 0;
    int friend_cap = 0;
    std::string message;

    void describe(Fields& f);
};

} // namespace grelo
