#pragma once

#include "engine/base/handle.h"
#include "game/home/gifts/gift_popups.h"
#include "game/home/items/item_popups.h"

namespace grelo {

class FriendApply;
class myHomeDivorceDecrease;
class myHomeClothes;
class FriendApplyConfirm;
class FriendApplyRequest;
class MarriageStatusPopup;
class myHomeProfile;
class myHomeRoom;
class ProfileBlackListChange;
class ProfileBlackListPopup;
class myHomeWarehouse;
class myHomeTV;
class SerialListWindow;
class SerialInputWindow;
class SerialErrorWindow;
class SerialSuccessWindow;
class ShortMenuMain;
class FriendRemove;
class FriendBonusAggregateResultPopup;
class ProfileRankingPopup;

/// The screens and pop-ups of the home scene. `myHomeBase` makes each once, hidden, when the scene starts; they reach
/// each other through these handles. To plug one in: declare its class above, add its handle under its topic, and
/// add its spawn line in `myHomeBase::createScreens` (my_home_base.cpp).
struct HomeWindows {
    // Main screens, under the root's "GUI" node. Each hides itself when it opens another.
    Handle<myHomeRoom> room;
    Handle<myHomeProfile> profile;
    Handle<myHomeClothes> clothes;
    Handle<myHomeWarehouse> warehouse;

    // Room
    Handle<myHomeTV> tv;

    // Campaigns
    Handle<SerialListWindow> serialList;
    Handle<SerialInputWindow> serialInput;
    Handle<SerialErrorWindow> serialError;
    Handle<SerialSuccessWindow> serialSuccess;

    // Profile
    Handle<FriendApply> friendApply;
    Handle<ProfileBlackListPopup> profileBlackListPopup;
    Handle<ProfileBlackListChange> profileBlackListAdd;
    Handle<ProfileBlackListChange> profileBlackListSub;
    Handle<ProfileRankingPopup> profileRankingPopup;
    // Friends
    Handle<FriendRemove> friendRemove;
    /// Opened by the warehouse when "present.list" reports a paid friend bonus.
    Handle<FriendBonusAggregateResultPopup> friendBonusAggregateResultPopup;
    Handle<myHomeDivorceDecrease> divorceDecrease;
    Handle<FriendApplyRequest> friendApplyRequest;
    Handle<FriendApplyConfirm> friendApplyConfirm;
    Handle<MarriageStatusPopup> stancePicker;

    // Warehouse: what it lists is sold, used and received in these
    ItemPopups items;
    GiftPopups gifts;

    Handle<ShortMenuMain> shortMenu;
};

} // namespace grelo
