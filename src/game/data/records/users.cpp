/*
 * Reads the various kinds of user records from reply rows. Most go through the shared list reader;
 * OtherUserData has its own loops, one for lists and one for maps by user id.
 */
#include "game/data/records/users.h"

#include "game/data/reading.h"

namespace grelo {

void OtherUserData::describe(Fields& f) {
    f("user_id", userId)("name", name)("level", level)("klevel", marriageLevel)("sex", sex);
    f("friend", friendState)("couple_idx", coupleIdx)("avatar", avatar);
}

void setOtherUserData(std::vector<OtherUserData>& users, const Json& rows) {
    for (const Json& row : rows) {
        auto user = fromJson<OtherUserData>(row);
        // These two keys are not in describe, so only this list reader sets them; users read into
        // a map keep the defaults.
        user.lastLoginDttm = row["last_login_dttm"].asText("");
        user.isRegisteredBlacklist = row["blacklist"].asInt(0) > 0;
        users.push_back(std::move(user));
    }
}

void setOtherUserData(std::map<int, OtherUserData>& users, const Json& rows) {
    for (const Json& row : rows) addOtherUserData(users, row);
}

void addOtherUserData(std::map<int, OtherUserData>& users, const Json& row) {
    // The id is looked up before the row is read, so a repeated user costs no second parse and
    // cannot replace the first. A row without user_id is filed under 0.
    if (const int id = row["user_id"].asInt(0); !users.contains(id)) users.emplace(id, fromJson<OtherUserData>(row));
}

void UserListItem::describe(Fields& f) {
    f("user_id", userId)("name", name)("sex", sex)("avatar", wearAvatar)("couple_idx", coupleIdx)("part", part);
    f("last_login_dttm", lastLoginDttm);
}

void setUserListItem(std::vector<UserListItem>& list, const Json& rows) {
    appendJson(rows, list);
}

void GoodUserInfo::describe(Fields& f) {
    f("user_id", userId)("name", name);
}

void setGoodUserInfo(std::vector<GoodUserInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void BlackListInfo::describe(Fields& f) {
    f("user_id", id)("name", name);
}

void setBlackListInfo(std::vector<BlackListInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

} // namespace grelo
