#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/records/outfit.h"
#include "game/data/reply.h"

namespace grelo {

/// Another user as boards, rankings and notices show them.
struct OtherUserData {
    int userId = 0;
    std::string name;
    int level = 0;
    int marriageLevel = 0;
    SexEnum sex = SexEnum::Man;
    int friendState = 0; ///< 1 for a friend of the player.
    int coupleIdx = 0;
    UserWearAvatar avatar;
    std::string lastLoginDttm;
    bool isRegisteredBlacklist = false;

    void describe(Fields& f);
};

void setOtherUserData(std::vector<OtherUserData>& users, const Json& rows);
/// Takes a list or an object of users. The first record of an id stays; no login time or black-list mark is read.
void setOtherUserData(std::map<int, OtherUserData>& users, const Json& rows);
void addOtherUserData(std::map<int, OtherUserData>& users, const Json& row);

/// A user named in the couple's history.
struct UserListItem {
    int userId = 0;
    std::string name;
    SexEnum sex = SexEnum::Man;
    UserWearAvatar wearAvatar;
    int coupleIdx = 0;
    PartEnum part = PartEnum::None;
    std::string lastLoginDttm;

    void describe(Fields& f);
};

void setUserListItem(std::vector<UserListItem>& list, const Json& rows);

/// A user who gave a good mark.
struct GoodUserInfo {
    int userId = 0;
    std::string name;

    void describe(Fields& f);
};

void setGoodUserInfo(std::vector<GoodUserInfo>& list, const Json& rows);

/// A user whom the player has blocked.
struct BlackListInfo {
    int id = 0;
    std::string name;

    void describe(Fields& f);
};

void setBlackListInfo(std::vector<BlackListInfo>& list, const Json& rows);

} // namespace grelo
