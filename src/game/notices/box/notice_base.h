#pragma once

#include <vector>

#include "game/data/records/bonuses.h"
#include "game/menu/list_scene.h"

namespace grelo {

class FarmLoginBonusCalendar;
class FriendPresent;
class FriendWarehouse;
struct FriendUser;
class NoticeMain;
class UserCard;
struct UserStatus;
struct UserWearAvatar;

/// The root of the scene "Notice": the notice box, and the user card with every pop-up that it leads to, so that a
/// player met in a list can be befriended, given a present or proposed to from here.
class NoticeBase final : public ListScene {
private:
    void onStart() override;
    void onStep() override;
    void spawnCardPopups(Node& popups);
    void openCard(const FriendUser& user);
    void openPresent(const UserStatus& receiver);
    void openWarehouse(const UserStatus& user, const UserWearAvatar& outfit);
    void openCalendar(const LoginBonusInfo& campaign);
    /// After a hosted pop-up has changed what the lists show.
    void refetch();

    bool opened_ = false;
    Handle<NoticeMain> noticeMain;
    Handle<UserCard> friendUserPopup;
    Handle<FriendPresent> friendPresent;
    Handle<FriendWarehouse> friendWarehouse;
    Handle<FarmLoginBonusCalendar> loginBonusCalendar;
    std::vector<LoginBonusInfo> loginBonusList;
};

} // namespace grelo
