#pragma once

#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/reply.h"

namespace grelo {

/// One sweepstakes.
struct SweepInfo {
    int id = 0;
    int win_num = 0;
    int multiple_win_flag = 0;
    int apply_type = 0;      ///< 0 money, anything else gold.
    int apply_prize = 0;     ///< The price of one entry.
    int apply_num_limit = 0; ///< 0 for no limit.
    ItemKind win_item_kind = ItemKind::Crop;
    int win_item_id = 0;
    int win_item_num = 0;
    ItemKind lose_item_kind = ItemKind::Crop;
    int lose_item_id = 0;
    int lose_item_num = 0;
    int apply_num = 0; ///< Entries that the player has made.
    std::string ed_dttm;
    int remaining_time = 0;

    void describe(Fields& f);
};

void setSweepstakesInfo(std::vector<SweepInfo>& list, const Json& rows);
/// Keeps the fields that the block lacks.
void setSweepstakesInfo(SweepInfo& info, const Json& block);

struct ResultSweepstakes {
    int id = -1;
    int won = 0;
    int num = 0;
    ItemKind item_kind = ItemKind::Crop;
    int item_id = 0;
    int item_num = 0;
    int total_item_num = 0;

    void describe(Fields& f);
    void afterRead(const Json& row);
};

/// Empties the list first.
void setResultSweepstakes(std::vector<ResultSweepstakes>& list, const Json& rows);

} // namespace grelo
