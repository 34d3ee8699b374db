/*
 * Turns blocks of server replies into changes to a UserStatus. Small group functions read the keys
 * that several blocks share, and the public readers combine them with the keys of their own block.
 * They all go through `merge`, which fills a copy and then puts it in place of the status. A key
 * read with a default sets its field even when the block lacks it, so adding a key to a reader
 * whose block does not carry it wipes what another reader stored.
 */
#include "game/data/user_status.h"

#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/data/reading.h"

namespace grelo {
namespace {

// Groups of keys that several blocks share.

void identity(Fields& f, UserStatus& u) {
    f("user_id", u.id, 0)("name", u.name, "")("sex", u.sex, SexEnum::Man);
}

void levels(Fields& f, UserStatus& u) {
    f("level", u.level, 0)("klevel", u.marriyLevel, 0)("exp_now", u.exp, 0)("exp_next", u.expNext, 0);
}

// The refill start arrives as date text but is kept as Unix time, so it passes through a local
// string first.
void actionPoints(Fields& f, UserStatus& u) {
    f("ap_now", u.ap, 0)("ap_max", u.apMax, 0)("ap_interval", u.apInterval, 0);

    std::string updated;
    f("ap_update_dttm", updated, epochDttm);
    // A zero date has month 0 and day 0, which no calendar has, so it must be replaced before the
    // text is split and converted.
    if (updated.find("0000-00-00 00:00:00") != std::string::npos) updated = epochDttm;
    const DateParts t = CommonFunc::splitDateTime(updated);
    u.apUpdateDttm = CommonFunc::getUnixTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

void purse(Fields& f, UserStatus& u) {
    f("money", u.money, 0)("gold", u.gold, 0)("gold_chip", u.goldChip, 0);
}

void statusPoints(Fields& f, UserStatus& u) {
    f("str", u.str, 0)("int", u.inte, 0)("base_str", u.strBase, 0)("base_int", u.inteBase, 0);
    f("status_pt", u.statusPt, 0);
}

void sense(Fields& f, UserStatus& u) {
    f("atr", u.atr, 0)("base_atr", u.atrBase, 0)("avatar_atr", u.atrAva, 0)("object_atr", u.atrObj, 0);
}

// The key for the item capacity differs between blocks, so the caller names it. With the wrong
// key, `itemCap` would fall to 0.
void capacities(Fields& f, UserStatus& u, const char* itemCapKey) {
    f("crop_cap", u.cropCap, 0)("object_cap", u.objectCap, 0)("avatar_item_cap", u.avatarCap, 0);
    f(itemCapKey, u.itemCap, 0)("interior_item_cap", u.interiorCap, 0);
}

void greeting(Fields& f, UserStatus& u) {
    f("comment", u.comment, AppDefine::DEFAULT_BBSALLTATION())("color_id", u.commentColor, 0);
}

void birthday(Fields& f, UserStatus& u) {
    // Must be read before the next line, which picks the form with a year or the one with only
    // month and day from the new value, not the previous one.
    f("birth_public", u.birthPublic, 0);
    u.birthDttm = birthdayAt(f.source(), u.birthPublic != 0 ? "1970-01-01" : "01-01");
}

// Here "divorce_dttm" goes to `divorceDttm` and is empty when missing. Readers that take the same
// key without this group store it in `divorce_dttm` with the epoch as default, so the two members
// can differ.
void couple(Fields& f, UserStatus& u) {
    f("couple_idx", u.coupleIdx, -1)("partner_user_id", u.partnerUserId, -1);
    f("divorce_user_id", u.divorceUserId, -1)("divorce_dttm", u.divorceDttm, "");
}

void partner(Fields& f, UserStatus& u) {
    f("partner_name", u.partnerName, "")("partner_neglect", u.partnerNeglect, 0);
}

void relationToPlayer(Fields& f, UserStatus& u) {
    f("friend", u.friendState, 0)("friend_dttm", u.friend_dttm, "")("friendship", u.friendship, 0);
    f("send_proposal_status", u.sendProposeStatus, 0)("send_proposal_expiry", u.sendProposeExpliry, epochDttm);
    f("recv_proposal_status", u.recvProposeStatus, 0)("recv_proposal_expiry", u.recvProposeExpliry, epochDttm);
    // `lastPresentDttm` has two other sources, "last_present_dttm" in setUserStatus and
    // "last_dttm" in setPresentStatus. Those leave it empty when the key is missing, while this
    // one leaves the epoch, so code that tests for "no present" has to expect both.
    f("present_status", u.presentStatus, 0)("present_dttm", u.lastPresentDttm, epochDttm);
    f("avatar_good_dttm", u.avatarGoodDttm, epochDttm);
    // The reply sends a number and the field is a bool, so it is converted by hand: 0 or a missing
    // key gives false, and 1 or 2 gives true.
    u.blackListFlag = f.source()["black"].asInt(0) != 0;
}

/// Reads into a copy, so that a bad value never leaves a status half changed.
template <class FieldList>
void merge(UserStatus& user, const Json& block, FieldList fieldList) {
    // The copy starts from the present values, so fields that the list does not name survive. The
    // final move replaces the contents of every string and of `interior`, even those the block
    // left alone, so pointers into them do not outlast a call.
    UserStatus read = user;
    readFields(block, [&](Fields& f) { fieldList(f, read); });
    user = std::move(read);
}

} // namespace

void setPrivateUserParam(UserStatus& user, const Json& block) {
    merge(user, block, [](Fields& f, UserStatus& u) {
        // The groups can share one braced list because they have the same signature, which the
        // loop needs to deduce its type.
        for (const auto group : {identity, levels, actionPoints, purse}) group(f, u);
        f("flag", u.restriction, 0)("present_ticket", u.presentTicketNum, 0);
        f("couple_idx", u.coupleIdx, -1)("divorce_dttm", u.divorce_dttm, epochDttm);
        f("exist_unread_quest", u.isExistUnreadQuest, false)("unread_notice_flag", u.unreadNotice, false);
    });
}

void setUserStatus(UserStatus& user, const Json& block) {
    merge(user, block, [](Fields& f, UserStatus& u) {
        for (const auto group : {identity, levels, actionPoints, purse}) group(f, u);
        for (const auto group : {statusPoints, sense, greeting, couple, partner}) group(f, u);
        // Called on its own because its extra key parameter gives it another signature than the
        // groups in the lists above.
        capacities(f, u, "item_cap");
        f("base_ap", u.apBase, 0);
        f("avatar_ap", u.apAva, 0)("avatar_str", u.strAva, 0)("avatar_int", u.inteAva, 0);
        f("object_ap", u.apObj, 0)("object_str", u.strObj, 0)("object_int", u.inteObj, 0);
        f("field_max", u.farmMax, 0)("house_grade", u.houseGrade, 0)("total_assets", u.totalAsset, 0);
        f("divorce_num", u.divorceNum, 0)("auto_date", u.autoDate, 0)("auto_proposal", u.autoPropose, 0);
        f("circle_idx", u.circleIdx, -1)("circle_id", u.circleId, -1)("circle_name", u.circleName, "");
        f("circle_invitation_num", u.circleinviteNum, 0)("circle_applicant_num", u.circleApplyNum, 0);
        f("received_date_num", u.dateReceiveNum, 0);
        f("present_num", u.presentNum, 0)("last_present_dttm", u.lastPresentDttm, "");
    });
}

void setUserProfile(UserStatus& user, const Json& block) {
    merge(user, block, [](Fields& f, UserStatus& u) {
        for (const auto group : {identity, levels, greeting, birthday, relationToPlayer}) group(f, u);
        f("code", u.code, 0)("status", u.status, 0)("last_login_dttm", u.lastLoginDttm, epochDttm);
        f("ap_max", u.apMax, 0)("str", u.str, 0)("int", u.inte, 0)("atr", u.atr, 0);
        f("kexp_now", u.marriageExp, 0)("kexp_next", u.marriageExpNext, 0)("kstate", u.kstate, MarriageStatus::None);
        f("total_assets", u.totalAsset, 0)("good_num", u.goodNum, 0)("proposal_cnt", u.proposeNum, 0);
        // Read singly rather than through `couple`, which would also reset the partner and divorce
        // user ids to -1 if this block lacks them.
        f("couple_idx", u.coupleIdx, -1)("couple_st_dttm", u.coupleStDttm, "");
        f("divorce_num", u.divorceNum, 0)("divorce_dttm", u.divorce_dttm, epochDttm);
    });
}

void setMyPageUser(UserStatus& user, const Json& block) {
    merge(user, block, [](Fields& f, UserStatus& u) {
        for (const auto group : {statusPoints, birthday}) group(f, u);
        capacities(f, u, "item_cap");
        // The color is read without the `greeting` group, which would put the default text in
        // `comment` if the block has none.
        f("code", u.code, 0)("register_dttm", u.registerDttm, "")("color_id", u.commentColor, 0);
        f("field_max", u.farmMax, 0)("farm_pt", u.farmPt, 0)("URItemNum", u.URItemNum, 0);
        f("proposal_cnt", u.proposeNum, 0)("recv_friend_request", u.friendRecvNum, 0);
        f("divorce_dttm", u.divorce_dttm, epochDttm);
        f("new_topic", u.newTopic, 0)("new_reply", u.newReply, 0)("new_allbbs_reply", u.newAllBbsReply, 0);
    });
}

void setFarmOwnerUser(UserStatus& user, const Json& block) {
    merge(user, block, [](Fields& f, UserStatus& u) {
        identity(f, u);
        // The `levels` group would also reset the experience and the marriage level; here only the
        // level itself is touched.
        f("level", u.level, 0)("house_grade", u.houseGrade, 0);
    });
}

void setFarmUserStatus(UserStatus& user, const Json& block) {
    merge(user, block, [](Fields& f, UserStatus& u) {
        f("str", u.str, 0)("int", u.inte, 0)("field_max", u.farmMax, 0)("farm_pt", u.farmPt, 0);
    });
}

void setUserLevelUp(UserStatus& user, const Json& block) {
    merge(user, block, [](Fields& f, UserStatus& u) {
        // Without a default, a missing key leaves the field as it is. A default of 0 would drop
        // the user to level 0.
        f("level", u.level)("blevel", u.beforeLevel);
        f("base_ap", u.apBase, 0)("base_str", u.strBase, 0)("base_int", u.inteBase, 0);
        f("field_max", u.farmMax, 0)("status_pt", u.statusPt, 0);
    });
}

void setUserWarehouse(UserStatus& user, const Json& block) {
    merge(user, block, [](Fields& f, UserStatus& u) { capacities(f, u, "support_item_cap"); });
}

void setUserObjectSense(UserStatus& user, const Json& block) {
    merge(user, block, [](Fields& f, UserStatus& u) { f("atr", u.atr, 0)("object_atr", u.atrObj, 0); });
}

void setUserAtr(UserStatus& user, const Json& block) {
    merge(user, block, [](Fields& f, UserStatus& u) {
        // The house's share is read beside the group, not in it, because setUserStatus uses the
        // group too and would otherwise reset `atrHouse` when its block lacks the key.
        sense(f, u);
        f("house_atr", u.atrHouse, 0);
    });
}

void setUserStatusUp(UserStatus& user, const Json& block) {
    merge(user, block, statusPoints);
}

void setUserCircleData(UserStatus& user, const Json& block) {
    merge(user, block, [](Fields& f, UserStatus& u) {
        couple(f, u);
        f("circle_idx", u.circleIdx, -1)("plaza_id", u.plazaId, -1)("couple_love", u.coupleLove, 0);
    });
}

void setBoardOwner(UserStatus& user, const Json& block) {
    merge(user, block, [](Fields& f, UserStatus& u) {
        for (const auto group : {identity, greeting}) group(f, u);
        // An exception to the reset rule: a block without a room keeps the one read earlier.
        // `emplace` starts from an empty list and works on the copy, so a room that fails to read
        // does not cost the user the old one.
        if (const Json room = f.source()["interior"]) setShownInterior(u.interior.emplace(), room);
    });
}

void setPresentStatus(UserStatus& user, const Json& block) {
    merge(user, block, [](Fields& f, UserStatus& u) { f("num", u.presentNum, 0)("last_dttm", u.lastPresentDttm, ""); });
}

void setCircleStatus(UserStatus& user, const Json& block) {
    merge(user, block, [](Fields& f, UserStatus& u) {
        f("circle_idx", u.circleIdx, -1)("invitation_num", u.circleinviteNum, 0);
        f("applicant_num", u.circleApplyNum, 0)("received_date_num", u.dateReceiveNum, 0);
    });
}

void setCoupleStatus(UserStatus& user, const Json& block) {
    merge(user, block, [](Fields& f, UserStatus& u) {
        for (const auto group : {couple, partner}) group(f, u);
    });
}

// An empty block lacks every key, so the fields of both groups take their defaults: -1 for the
// couple, partner and divorce ids, empty texts and a neglect of 0. `coupleLove`, `coupleStDttm`
// and `divorce_dttm` are not in these groups and keep their values.
void setCoupleStatusClear(UserStatus& user) {
    setCoupleStatus(user, Json());
}

} // namespace grelo
