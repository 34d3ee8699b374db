#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/records/interior.h"

namespace grelo {

/// The status of one user: the player's own in AppUserData::m_user, or another's on a screen.
struct UserStatus {
    int id = 0;
    std::string name;
    SexEnum sex = SexEnum::Man;
    int code = 0;        ///< The public user code.
    int restriction = 0; ///< The account's flag word.
    int status = 0;
    std::string registerDttm;
    std::string lastLoginDttm;

    // Profile
    std::string comment;
    int commentColor = 0;
    std::string birthDttm;
    int birthPublic = 0;
    MarriageStatus kstate = MarriageStatus::None;
    int goodNum = 0;
    std::string avatarGoodDttm;

    // Levels
    int level = 0;
    int beforeLevel = 0;
    std::int64_t exp = 0;
    std::int64_t expNext = 0;
    int marriyLevel = 0;
    int beforeMarriyLevel = 0;
    std::int64_t marriageExp = 0;
    std::int64_t marriageExpNext = 0;

    // Action points
    int ap = 0;
    int apMax = 0;
    int apInterval = 0;            ///< Seconds for each point regained.
    std::int64_t apUpdateDttm = 0; ///< Unix time from which the refill counts.

    // Strength, intelligence and sense: the totals, and what the base, outfit, objects and house add
    int str = 0, inte = 0, atr = 0;
    int apBase = 0, strBase = 0, inteBase = 0, atrBase = 0;
    int apAva = 0, strAva = 0, inteAva = 0, atrAva = 0;
    int apObj = 0, strObj = 0, inteObj = 0, atrObj = 0;
    int atrHouse = 0;
    int statusPt = 0;

    // Wealth
    std::int64_t money = 0;
    std::int64_t gold = 0;
    std::int64_t totalAsset = 0;
    int goldChip = 0;
    int presentTicketNum = 0;

    // Farm and warehouse
    int farmMax = 0; ///< How many fields may be plowed.
    int farmPt = 0;
    int houseGrade = 0;
    int URItemNum = 0;
    int cropCap = 0, objectCap = 0, avatarCap = 0, itemCap = 0, interiorCap = 0;
    /// The furnishing of a board owner's room; absent until a reply has carried it.
    std::optional<std::vector<UserPutInterior>> interior;

    // Marriage
    int coupleIdx = 0; ///< The server sends -1 for a single user.
    std::string coupleStDttm;
    int coupleLove = 0;
    int part = 0;
    int partnerUserId = 0;
    std::string partnerName;
    int partnerNeglect = 0;
    int proposeNum = 0;
    int autoDate = 0;
    int autoPropose = 0;
    int divorceNum = 0;
    int divorceUserId = 0;
    std::string divorceDttm;  ///< From the couple blocks: empty when none is pending.
    std::string divorce_dttm; ///< From every reply's status: the epoch when there is none.

    // Circle
    int circleIdx = 0;
    int circleId = 0;
    std::string circleName;
    int plazaId = 0;
    int circleinviteNum = 0;
    int circleApplyNum = 0;

    // How this user stands to the player
    int friendState = 0; ///< 0 none, 1 friend, 2 request sent, 3 request received.
    std::string friend_dttm;
    std::int64_t friendship = 0;
    bool blackListFlag = false;
    int sendProposeStatus = 0;
    std::string sendProposeExpliry;
    int recvProposeStatus = 0;
    std::string recvProposeExpliry;
    int presentStatus = 0;
    std::string lastPresentDttm;

    // What waits for the player
    int presentNum = 0;
    int dateReceiveNum = 0;
    int friendRecvNum = 0;
    int newTopic = 0;
    int newReply = 0;
    int newAllBbsReply = 0;
    bool isExistUnreadQuest = false;
    bool unreadNotice = false;

    /// True while the first-run tutorial is still to be finished.
    bool getTutorialFlg() const { return (restriction & 1) == 0; }
};

// One reader for each kind of status block. A reader touches only the fields of its block, and a
// missing key resets its field.

/// The "user_param" block that any reply may carry.
void setPrivateUserParam(UserStatus& user, const Json& block);
void setUserStatus(UserStatus& user, const Json& block);
void setUserProfile(UserStatus& user, const Json& block);
void setMyPageUser(UserStatus& user, const Json& block);
void setFarmOwnerUser(UserStatus& user, const Json& block);
/// The status part of a farm reply's "user" block; AppUserData::setFarmUser reads the whole block.
void setFarmUserStatus(UserStatus& user, const Json& block);
/// Keeps `level` and `beforeLevel` when the block lacks them.
void setUserLevelUp(UserStatus& user, const Json& block);
void setUserWarehouse(UserStatus& user, const Json& block);
void setUserObjectSense(UserStatus& user, const Json& block);
void setUserAtr(UserStatus& user, const Json& block);
void setUserStatusUp(UserStatus& user, const Json& block);
void setUserCircleData(UserStatus& user, const Json& block);
void setBoardOwner(UserStatus& user, const Json& block);
void setPresentStatus(UserStatus& user, const Json& block);
void setCircleStatus(UserStatus& user, const Json& block);
void setCoupleStatus(UserStatus& user, const Json& block);
void setCoupleStatusClear(UserStatus& user);

} // namespace grelo
