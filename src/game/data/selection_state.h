#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/records/items.h"
#include "game/data/records/outfit.h"
#include "game/data/screen_kinds.h"
#include "game/data/user_status.h"

namespace grelo {

/// What one screen leaves for the next: stored before a scene change, read when the next scene starts.
/// A choice lasts until it is overwritten.
struct SelectionState {
    enum class PhotoViewMode { Single, Couple };
    enum class PhotoCtrlMode { Move, Rotation, Shoot, Max };

    NaviKind m_naviKind = NaviKind::FarmOne;
    /// The user whose farm, profile, board or contest entry is shown.
    int m_selectUserId = 0;

    // Farm
    FarmType m_selectFarmType = FarmType::Single;
    SortKind m_sortSingleFarmFriendList = SortKind::Login;
    SortKind m_sortCoupleFarmFriendList = SortKind::Login;

    // Home
    HomeKind m_homeKind = HomeKind::None;
    int m_roomBannerId = -1;
    ProfileKind m_profileKind = ProfileKind::None;
    WarehouseKind m_warehouseKind = WarehouseKind::Crop;
    AvatarCategoryEnum m_clothesKind = AvatarCategoryEnum::Face;
    bool m_interiorSettingFlag = true;
    PhotoViewMode m_photoViewMode = PhotoViewMode::Single;
    PhotoCtrlMode m_photoCtrlMode = PhotoCtrlMode::Move;

    // A paging button of an item list that is held down
    int m_keepDownCount = 0;
    bool m_keepDownFlag = false;

    // Shop and gacha
    ShopKind m_shopKind = ShopKind::None;
    ShopTabKind m_shopTabKind = ShopTabKind::New;
    int m_gachaKind = 0; ///< A gacha id, or -1 for no choice.
    AvatarSexEnum m_gachaSex = AvatarSexEnum::None;
    GachaSpecialKind m_gachaSpecial = GachaSpecialKind::Normal;

    // Friends
    FriendKind m_friendKind = FriendKind::FriendList;
    FriendApplyKind m_friendApplyKind = FriendApplyKind::Reply;
    FriendUserProfileKind m_friendUserProfileKind = FriendUserProfileKind::None;
    FriendPropKind m_friendPropKind = FriendPropKind::Request;
    int m_friendListPage = 0;
    std::vector<bool> m_friendSortCateAKind;
    int m_friendSortCateBKind = 0;
    std::string m_presentInterValTime;
    int m_friendPresentStatus = 0;

    // Friend search
    std::vector<bool> m_friendSearchCateAKind;
    std::vector<std::string> m_friendSearchCateBKind;
    std::string m_friendSearchCateCKindID;
    std::string m_friendSearchCateCKindName;
    std::string m_friendSearchCateCKindComment;
    bool m_friendSearchIDFlag = false;
    bool m_friendSerachDefaultSearchFlag = false;
    bool m_friendSearchPopupFirstFlag = true;

    /// Empties the friend search's conditions, so that the next friend list is unfiltered.
    void forgetFriendSearch() {
        m_friendSearchCateAKind.assign(m_friendSearchCateAKind.size(), false);
        std::ranges::fill(m_friendSearchCateBKind, std::string());
        m_friendSearchCateCKindID.clear();
        m_friendSearchCateCKindName.clear();
        m_friendSearchCateCKindComment.clear();
        m_friendSearchIDFlag = false;
    }

    // The proposal show and the couple's room
    UserStatus m_propUserStatus;
    UserWearAvatar m_propUserAvatar;
    std::vector<ItemInfo> m_proposeItems;
    PartEnum m_proposePart = PartEnum::None;
    LivingKind m_livingKind = LivingKind::Chat;

    // Boards
    BBSKind m_bbsKind = BBSKind::Normal;
    BBSRelatedKind m_bbsSearchRelated = BBSRelatedKind::All;
    std::string m_bbsSearchCode;
    int m_bbsSearchGenre = -1; ///< -1 is any genre.
    std::string m_bbsSearchText;
    int m_fixTextKind = 0;

    // Quests, notices and help
    QuestKind m_questKind = QuestKind::Own;
    NoticeKind m_noticeKind = NoticeKind::Manage;
    int m_noticeSelectId = -1;
    int m_helpSelectId = -1;

    // Rankings and contests
    int m_rankingId = 0;
    RankingRSKind m_rankingRSKind = RankingRSKind::Regular;
    RankingKind m_rankingKind = RankingKind::List;
    RankingRankTabKind m_rankingRankTabKind = RankingRankTabKind::Own;
    int m_zazazoId = 0;
    SortKind m_sortVoteList = SortKind::Login;

    // The first-run tutorial
    TutorialQuestKind m_tutorialKindId = TutorialQuestKind::None;
    TutorialGacha m_tutorialGacha = TutorialGacha::None;
    TutorialGetItem m_tutorialGetItem = TutorialGetItem::None;
    TutorialCloeth m_tutorialCloeth = TutorialCloeth::None;
};

} // namespace grelo
