/*
 * Turns user rows into two records, the short SimpleUserData and the fuller FriendUser. Short
 * entries go through describe and afterRead, while FriendUser is filled by free functions, one for
 * each form of reply. All three of those use readCommon, and only list entries and friend blocks
 * add readCourtship. simpleUserCopy carries a short entry over into a FriendUser.
 */
#include "game/data/records/friends.h"

#include "game/data/reading.h"
#include "game/data/user_status.h"

namespace grelo {

void SimpleUserData::describe(Fields& f) {
    f("user_id", userId)("name", name)("level", level)("klevel", marriageLevel)("sex", sex)("avatar", wearAvatar);
    f("last_login_dttm", last_login_dttm)("color_id", commentColor)("couple_idx", coupleIdx);
    f("auto_date", autoDate)("auto_proposal", autoProp)("comment", comment)("kstate", kstate)("fstate", fstate);
    f("fountain_object_id", fountainObjectID);
}

void SimpleUserData::afterRead(const Json& row) {
    // The status keys lie flat in the same row, not in a nested block. A couple_idx of 7 therefore
    // ends up both in coupleIdx and in friendStatus.couple_idx.
    setFriendStatus(friendStatus, row);
}

void setSimpleUserData(std::vector<SimpleUserData>& list, const Json& rows) {
    appendAllOrNone(list, rows, [](const Json& row) {
        auto user = fromJson<SimpleUserData>(row);
        // Read here and not in describe, so the single-block overload leaves the flag at false.
        readFields(row, [&](Fields& f) { f("frinedRequest", user.frinedRequest); });
        return user;
    });
}

void setSimpleUserData(SimpleUserData& info, const Json& block) {
    info = fromJson<SimpleUserData>(block);
}

FriendUser FriendUser::clone() const {
    FriendUser copy = *this;
    copy.avatar = avatar.clone();
    return copy;
}

void FriendUser::simpleUserCopy(const SimpleUserData& simple) {
    user_id = simple.userId;
    name = simple.name;
    level = simple.level;
    klevel = simple.marriageLevel;
    sex = simple.sex;
    couple_idx = simple.coupleIdx;
    comment = simple.comment;
    commentColor = simple.commentColor;
    last_login_dttm = simple.last_login_dttm;
    // Cloned as in clone(), not assigned like the other members.
    avatar = simple.wearAvatar.clone();
    kstate = simple.kstate;
}

UserStatus FriendUser::getUserStatus() const {
    // Members of UserStatus that are not named here keep their defaults, so the result is no full
    // status of that user.
    return {.id = user_id, .name = name, .sex = sex, .lastPresentDttm = present_dttm};
}

namespace {

/// What every form of a friend's entry carries.
void readCommon(FriendUser& u, const Json& row) {
    // Two of the readers fill a record that may already hold another reply's values, so these
    // fields name their own fallbacks.
    readFields(row, [&](Fields& f) {
        f("user_id", u.user_id, 0)("name", u.name, "")("level", u.level, 0)("klevel", u.klevel, 0);
        f("sex", u.sex, SexEnum::Man)("comment", u.comment, "")("color_id", u.commentColor, 0);
        f("last_login_dttm", u.last_login_dttm, "")("friend_dttm", u.friend_dttm, "");
        f("couple_st_dttm", u.couple_st_dttm, "")("divorce_dttm", u.divorce_dttm, epochDttm);
        f("friendship", u.friendship, 0)("new_reply", u.new_reply, 0)("new_idx", u.new_idx, 0);
        f("present_dttm", u.present_dttm, epochDttm)("present_status", u.presentStatus, 0);
    });
    setWearAvatar(u.avatar, row["avatar"]);
}

void readCourtship(FriendUser& u, const Json& row) {
    readFields(row, [&](Fields& f) {
        // The fallback of -1 means single, whereas a FriendUser that was never read starts at 0.
        f("couple_idx", u.couple_idx, -1)("proposal_cnt", u.proposal_cnt, 0);
        f("kstate", u.kstate, MarriageStatus::Friend);
        f("send_proposal_status", u.send_proposal_status, 0)("send_proposal_expiry", u.send_proposal_expiry, "");
        f("recv_proposal_status", u.recv_proposal_status, 0)("recv_proposal_expiry", u.recv_proposal_expiry, "");
    });
}

FriendUser readListEntry(const Json& row) {
    FriendUser u;
    readCommon(u, row);
    readCourtship(u, row);
    readFields(row, [&](Fields& f) {
        f("birth_public", u.birthPublic)("good_num", u.goodNum)("avatar_can_good", u.goodStatus);
        f("fstate", u.fstate)("fountain_object_id", u.fountainObjectID);
    });
    // birthPublic must have been read by now, as it picks the text handed to birthdayAt: "01-01"
    // when it is 0, an empty one for any other value.
    u.birthDttm = birthdayAt(row, u.birthPublic == 0 ? "01-01" : "");
    return u;
}

} // namespace

void setFriendUsers(std::vector<FriendUser>& list, const Json& rows) {
    appendAllOrNone(list, rows, readListEntry);
}

void setFriendUser(FriendUser& user, const Json& block) {
    // Birthday, good marks and fountain are not read on this path, so a reused record keeps the
    // ones it had.
    readCommon(user, block);
    readCourtship(user, block);
    user.new_topic = block["new_topic"].asInt(0);
}

void setContactUser(FriendUser& user, const Json& block) {
    readCommon(user, block);
    readFields(block, [&](Fields& f) {
        f("new_topic", user.new_topic, 0)("friend", user.friendState, 0)("good_num", user.goodNum, 0);
        f("avatar_good_dttm", user.goodDttm, epochDttm)("avatar_good_status", user.goodStatus, 0);
        f("warehouse_release", user.warehouseRelease, 0)("warehouse_view", user.warehouseView, 0);
        f("present_ticket", user.presentTicketNum);
    });
    user.blackListFlag = block["black"].asInt(0) != 0;
    // Dropping the old room first means that a reply without one leaves interior empty instead of
    // showing the room of an earlier reply. A room with nothing in it still counts as present.
    user.interior.reset();
    if (const Json room = block["interior"]) setShownInterior(user.interior.emplace(), room);
}

} // namespace grelo
