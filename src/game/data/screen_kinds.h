/*
 * Names the screens, tabs and list modes that SelectionState carries from one scene to the next.
 * Where an enum starts with None, zero means no choice; in others, such as ShopTabKind, zero is
 * already a real choice. Names without a number count on from the one before, so one inserted in
 * the middle shifts all unnumbered names that follow it.
 */
#pragma once

// The choices with which one screen tells the next what to show.

namespace grelo {

enum class HomeKind { None, Profile, Warehouse, Clothes, Present };
enum class ProfileKind { None, Friend, Search, ApplyReply, Propose };
// Crop to Valuable run from 0 to 5, then the numbers jump, so a value cannot serve as an index
// into a list of tabs.
enum class WarehouseKind { Crop, Object, Avatar, Item, Gift, Valuable, Interior = 22, ALL = 999 };
enum class ShopKind { None, NoCharge, Charge, Gold };
enum class ShopTabKind { New, Crop, Object, Avatar, Item, Interior };
enum class FriendKind { FriendList, Search, ApplyConfirm, Present, ProposeList, ProposeShow, Log };
enum class FriendApplyKind { Reply, Apply };
enum class FriendUserProfileKind { None, Apply, Request, Friend, Spouse, PropApplyConfirm, PropRequest };
enum class FriendPropKind { Request, Apply };
enum class NoticeKind { Manage, Play, Received, Presented, Consumed };
enum class LivingKind { Chat, Present, Log };
enum class RankingRSKind { Regular, Special, Mascot, Super };
enum class RankingKind { List, Rank, Rule, Prize, Receipt, Result, Vote };
enum class RankingRankTabKind { Own, High, Circle };
enum class BBSKind { Normal, All };
enum class BBSRelatedKind { All, Own };
enum class SortKind { Login, Friendship };
enum class TutorialGacha { None, Finish };
enum class TutorialGetItem { None, GetItem };
enum class TutorialCloeth { None, Finish };

/// The running step of the first-run tutorial.
enum class TutorialQuestKind {
    // The numbers have gaps, so adding 1 does not lead to the next step: Harvest is 3 and Gacha
    // 14.
    None = -1,
    Plow = 0,
    Shop = 1,
    Plant = 2,
    Harvest = 3,
    Gacha = 14,
    Cloeth = 15,
    MarriageFriend = 20,
    ReviewPlant = 50,
    WriteComment = 51,
    ReviewHarvest = 52,
    SendPresent = 53,
};

/// The screen the player is on.
enum class NaviKind {
    FarmOne = 0,
    MyRoom = 1,
    ProfileOwn = 2,
    Warehouse = 3,
    Clothes = 4,
    ProfileFriend = 12,
    ShopMain = 17,
    // Counts on from 17, so this is 18 and Sweepstakes is 45.
    ShopNoCharge,
    ShopCharge,
    ShopGold,
    Gacha,
    Quest,
    BBSOwn,
    BBSFriend,
    FarmCoupleOwn,
    Help,
    Ranking,
    Notice,
    Present,
    LivingOwn,
    FarmFriend,
    Vote,
    ProfileOther,
    BBSOther,
    FarmCoupleOther,
    FarmOther,
    FriendList,
    FriendSearch,
    FriendReply,
    FriendPropose,
    CoupleLog,
    BBSReply,
    LivingOther,
    FarmResort,
    Sweepstakes,
    // This is 46, one past the highest screen, but not the number of screens, since 5 to 11 and 13
    // to 16 have no name.
    LAST,
};

} // namespace grelo
