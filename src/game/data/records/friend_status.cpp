/*
 * Fills the friend and couple records from reply blocks: each describe pairs keys with members,
 * and each setter builds a whole new record and assigns it over the old one.
 */
#include "game/data/records/friend_status.h"

#include "game/data/reading.h"

namespace grelo {

void FriendStatus::describe(Fields& f) {
    f("friend_num", friend_num)("friend_pow", friend_pow)("friend_cap", friend_cap);
    f("friend_space_grade", friend_space_grade)("send_friend_request", send_friend_request);
    f("recv_friend_request", recv_friend_request)("send_proposal", send_proposal)("recv_proposal", recv_proposal);
    f("couple_idx", couple_idx)("couple_love", couple_love)("couple_st_dttm", couple_st_dttm);
    f("divorce_dttm", divorce_dttm)("divorce_user_id", divorce_user_id)("divorce_num", divorce_num);
    // The member and its key differ in name here, so a search for one does not find the other.
    f("color_id", comment_color);
}

void setFriendStatus(FriendStatus& info, const Json& block) {
    // The assignment replaces every member, so no count or couple date of the previously held user
    // can linger in the record.
    info = fromJson<FriendStatus>(block);
}

void FriendSpace::describe(Fields& f) {
    f("grade", grade)("cap", cap)("price", price);
}

void setFriendSpace(FriendSpace& info, const Json& block) {
    info = fromJson<FriendSpace>(block);
}

void FriendWedding::describe(Fields& f) {
    f("couple_idx", couple_idx)("name_0", name_0)("name_1", name_1)("part_0", part_0)("part_1", part_1);
}

void setFriendWedding(FriendWedding& info, const Json& block) {
    info = fromJson<FriendWedding>(block);
}

void FriendAdvice::describe(Fields& f) {
    f("user_id", user_id)("name", name)("sex", sex);
}

void setFriendAdvice(FriendAdvice& info, const Json& block) {
    info = fromJson<FriendAdvice>(block);
}

void FriendStatistical::describe(Fields& f) {
    f("all_couples", all_couples)("all_friends", all_friends);
}

} // namespace grelo
