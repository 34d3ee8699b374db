/*
 * Ties each field of the co-op bonus reply to its key there, with one `describe` for the standing
 * and one for an entry of `rank_list`; a changed key no longer matches the reply.
 */
#include "game/farm/house/coop_bonus_info.h"

#include "engine/io/fields.h"

namespace grelo {

void CoopBonusConfirmResultInfo::RankInfo::describe(Fields& f) {
    f("rank", rank)("score", score)("reward_item_kind", reward_item_kind);
    f("reward_item_id", reward_item_id)("reward_item_num", reward_item_num);
}

void CoopBonusConfirmResultInfo::describe(Fields& f) {
    f("before_score", before_score)("before_rank", before_rank)("after_score", after_score)("after_rank", after_rank);
    f("ed_dttm", ed_dttm)("rank_list", rank_list)("message", message);
    f("friend_num", friend_num)("friend_pow", friend_pow)("friend_cap", friend_cap);
}

} // namespace grelo
