#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/records/friend_status.h"
#include "game/data/records/interior.h"
#include "game/data/records/outfit.h"
#include "game/data/reply.h"

namespace grelo {

struct UserStatus;

/// The short user entry of searches and requests.
struct SimpleUserData {
    int userId = 0;
    std::string name;
    int level = 0;
    int marriageLevel = 0;
    SexEnum sex = SexEnum::Man;
    UserWearAvatar wearAvatar;
    std::string last_login_dttm;
    int commentColor = 0;
    int coupleIdx = 0;
    int autoDate = 0;
    int autoProp = 0;
    std::string comment;
    MarriageStatus kstate = MarriageStatus::Friend;
    FriendStatus friendStatus;
    FountainStatus fstate = FountainStatus::Remove;
    int fountainObjectID = 0;
    bool frinedRequest = false; ///< Only list entries carry it.

    void describe(Fields& f);
    void afterRead(const Json& row);
};

/// Appends nothing when any row is bad.
void setSimpleUserData(std::vector<SimpleUserData>& list, const Json& rows);
void setSimpleUserData(SimpleUserData& info, const Json& block);

/// Another user as friend lists and the user card show them.
struct FriendUser {
    int user_id = 0;
    std::string name;
    int level = 0;
    int klevel = 0;
    SexEnum sex = SexEnum::Man;
    std::string last_login_dttm;
    int couple_idx = 0; ///< -1 for a single user.
    std::string couple_st_dttm;
    std::int64_t friendship = 0;
    std::string present_dttm;
    int proposal_cnt = 0;
    int send_proposal_status = 0;
    std::string send_proposal_expiry;
    int recv_proposal_status = 0;
    std::string recv_proposal_expiry;
    int new_topic = 0;
    int new_reply = 0;
    int new_idx = 0;
    UserWearAvatar avatar;
    std::string birthDttm; ///< Without its year unless it is public.
    int birthPublic = 0;
    int friendState = 0;   ///< 0 none, 1 friend, 2 request sent, 3 request received.
    int presentStatus = 0; ///< 0 while the next present has to wait.
    std::string friend_dttm;
    int goodNum = 0;
    std::string goodDttm;
    int goodStatus = 0; ///< 1 when the player may give a good mark now.
    std::string comment;
    int commentColor = 0;
    MarriageStatus kstate = MarriageStatus::None;
    std::optional<std::vector<UserPutInterior>> interior; ///< Only contact replies carry the room.
    int warehouseRelease = 0;
    int warehouseView = 0;
    int presentTicketNum = 0;
    std::string divorce_dttm;
    bool blackListFlag = false;
    FountainStatus fstate = FountainStatus::Possible_Toss;
    int fountainObjectID = 0;

    /// A copy whose outfit is cloned, and so in its plain patterns.
    FriendUser clone() const;
    /// Takes over what a short entry knows and keeps the rest.
    void simpleUserCopy(const SimpleUserData& simple);
    /// The little that the present screens need of their receiver.
    UserStatus getUserStatus() const;
};

/// Appends nothing when any row is bad.
void setFriendUsers(std::vector<FriendUser>& list, const Json& rows);
void setFriendUser(FriendUser& user, const Json& block);
/// Keeps what a contact reply does not carry: couple, proposals, birthday, fountain and stated aim.
void setContactUser(FriendUser& user, const Json& block);

} // namespace grelo
