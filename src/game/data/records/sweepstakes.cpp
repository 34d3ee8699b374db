/*
 * Reads sweepstakes and their results from reply rows. The list reader appends, the single reader
 * updates a known record, and the results reader replaces what an earlier reply left.
 */
#include "game/data/records/sweepstakes.h"

#include "game/data/reading.h"

namespace grelo {

void SweepInfo::describe(Fields& f) {
    f("id", id)("win_num", win_num)("multiple_win_flag", multiple_win_flag)("apply_type", apply_type);
    f("apply_prize", apply_prize)("apply_num_limit", apply_num_limit)("win_item_kind", win_item_kind);
    f("win_item_id", win_item_id)("win_item_num", win_item_num)("lose_item_kind", lose_item_kind);
    f("lose_item_id", lose_item_id)("lose_item_num", lose_item_num)("apply_num", apply_num)("ed_dttm", ed_dttm);
    f("remaining_time", remaining_time);
}

void setSweepstakesInfo(std::vector<SweepInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void setSweepstakesInfo(SweepInfo& info, const Json& block) {
    // `info` is both base and target, so a block with only apply_num leaves the prizes and the end
    // date alone.
    info = readOver(block, info);
}

void ResultSweepstakes::describe(Fields& f) {
    f("id", id)("won", won)("num", num)("item_kind", item_kind)("item_id", item_id)("item_num", item_num);
}

void ResultSweepstakes::afterRead(const Json&) {
    // Derived, not read: num 3 with item_num 10 gives 30.
    total_item_num = num * item_num;
}

void setResultSweepstakes(std::vector<ResultSweepstakes>& list, const Json& rows) {
    list.clear();
    appendJson(rows, list);
}

} // namespace grelo
