#pragma once

#include "engine/io/enum_names.h"

// The enumerations that travel in replies and master data. Their numbers are the server's, and a
// number outside an enumeration is kept as it came.

namespace grelo {

enum class ItemKind {
    Crop = 0, ///< Seeds; harvested crops are CropB, CropA and CropS.
    Object = 1,
    Avatar = 2,
    Item = 3,
    Money = 4,
    Gold = 5,
    PaidDiamond = 6,
    GachaTicket = 7,
    Field = 8,
    CropB = 9,
    CropA = 10,
    CropS = 11,
    GratuitousAlgt = 12,
    OnerousAlgt = 13,
    ItemSet = 15,
    Gold_Chip = 20,
    ResortFarm = 21,
    Interior = 22,
};

enum class Raritykind { Normal, Rare, SRare, SSRare, URare };
GRELO_ENUM_NAMES(Raritykind, Normal, Rare, SRare, SSRare, URare)

enum class CropCategoryEnum { None = -1, Vegetable, Fruit, Flower, Couple, Special };
GRELO_ENUM_NAMES(CropCategoryEnum, None, Vegetable, Fruit, Flower, Couple, Special)

enum class ObjectCategoryEnum { None = -1, Size1_1, Size1_2, Size2_2, Size2_3, Size3_3 };
GRELO_ENUM_NAMES(ObjectCategoryEnum, None, Size1_1, Size1_2, Size2_2, Size2_3, Size3_3)

enum class ItemCategoryEnum {
    None = -1,
    ApRecover,
    CropGuard,
    CropAddGrowth,
    Scarecrow,
    Amulet,
    FixRank,
    GrowWorm,
    PresentTicket,
};
GRELO_ENUM_NAMES(ItemCategoryEnum, None, ApRecover, CropGuard, CropAddGrowth, Scarecrow, Amulet, FixRank, GrowWorm,
                 PresentTicket)

enum class InteriorCategory { None, Frame, Avatar, Ceiling, Floor, Wall, FloorPattern, WallPattern };
GRELO_ENUM_NAMES(InteriorCategory, None, Frame, Avatar, Ceiling, Floor, Wall, FloorPattern, WallPattern)

enum class AvatarCategoryEnum {
    None = -1,
    Face,
    Eye,
    Nose,
    Mouth,
    Hair,
    Top,
    Bottom,
    Socks,
    Shoes,
    Hair_orn,
    Neck_orn,
    Rhand_orn,
    Lhand_orn,
    Face_orn,
    Wing,
    Front,
    Back,
    Last,
};
GRELO_ENUM_NAMES(AvatarCategoryEnum, None, Face, Eye, Nose, Mouth, Hair, Top, Bottom, Socks, Shoes, Hair_orn, Neck_orn,
                 Rhand_orn, Lhand_orn, Face_orn, Wing, Front, Back, Last)

/// Whom an avatar item or a gacha is made for. The numbers differ from those of SexEnum.
enum class AvatarSexEnum { None, Man, Woman };
GRELO_ENUM_NAMES(AvatarSexEnum, None, Man, Woman)

enum class SexEnum { Man, Woman, None };

/// A member's role in a couple.
enum class PartEnum { None = -1, Husband, Wife };

/// What a user says they are looking for.
enum class MarriageStatus {
    None,
    Marrige,
    Friend,
    FriendOppositeSex,
    FriendSameSex,
    FarmSeriously,
    MarrigeBusiness,
    MarrigeSeriously,
    MarrigeFriend,
    MarrigeSameSex,
    MarrigeLoose,
    LikeClothes,
    LikeMatchingClothes,
    LikeTalk,
};

enum class FarmType { Single = 0, Couple = 1, Resort = 2, Friend = 100 };

enum class WeatherEnum { Sunny, Cloudy, Rain, Snow, Typhoon, Event, None };

enum class FieldEnum { Flat, Arable };

enum class CropRankEnum { Seed, B, A, S };
GRELO_ENUM_NAMES(CropRankEnum, Seed, B, A, S)

/// The kind under which a crop of that rank is held: a seed's, or a harvested crop's.
constexpr ItemKind cropItemKind(CropRankEnum rank) {
    switch (rank) {
    case CropRankEnum::B: return ItemKind::CropB;
    case CropRankEnum::A: return ItemKind::CropA;
    case CropRankEnum::S: return ItemKind::CropS;
    default: return ItemKind::Crop;
    }
}

constexpr bool isCropKind(ItemKind kind) {
    return kind == ItemKind::Crop || kind == ItemKind::CropB || kind == ItemKind::CropA || kind == ItemKind::CropS;
}

enum class CropHarvestEnum { None, Husband, Wife };

enum class BirdStateEnum { None, Yet, Existing };

enum class FountainStatus {
    Remove = -1,
    Possible_Toss,
    Makable_Coin,
    Coin_Created,
    Wait_Reset_Toss,
    Wait_Reset_Created,
};

enum class EventKind {
    FarmActHp = 0,
    FSBBSWrite = 11,
    FSBBSGood = 12,
    FSPresent = 13,
    FSWedding = 14,
    FSBless = 15,
    FSFarmAct = 16,
    FSAvaGood = 17,
    FSRakingVote = 18,
    FSChatWrite = 19,
    AEPlow = 21,
    AESeed = 22,
    AEWater = 23,
    AEWorm = 24,
    AEBird = 25,
    AEHarvest = 26,
    CropHarvest = 30,
    CropSale = 31,
    ProposeFS = 40,
    RankHarvest = 50,
    ObjectHarvest = 60,
    ObjectFAH = 61,
    ObjectFriendship = 62,
    None = 10000,
};

/// Where the link of a notice, banner or quest leads.
enum class LinkKind {
    None,
    Farm,
    ShopNoCharge,
    ShopCharge,
    ShopGold,
    Quest,
    Gift,
    Circle,
    Date,
    Gacha,
    Marriage,
    Clothes,
    Notice,
    RankingRegular,
    RankingSpecial,
    Help,
    RankingVote,
    WebView,
    WebViewSns,
    BBS,
};

/// Who deleted a post or a chat message.
enum class BBSStateKind { None, Manager, Owner, Author };

enum class QuestKind { Own, Couple, Event, History };

enum class GachaSpecialKind { Normal, Special };

/// The tasks of the match-making tutorial.
enum class TutorialKind { Tuto_None = -1, Tuto_Friend_Entry, Tuto_BBS_Comment, Tuto_Present, Tuto_Propose };

} // namespace grelo
