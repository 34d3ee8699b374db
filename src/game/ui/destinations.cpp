/*
 * Opens scenes by name after writing into the shared selection state what they are to show. The
 * writes come before changeScene, so the choice is in place when the switch begins. A function
 * sets only the fields that concern its own scene; a value from an earlier visit therefore stays
 * unless it is overwritten, as goToGacha and goToNotices do with -1.
 */
#include "game/ui/destinations.h"

#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/ui/app_manager.h"
#include "game/ui/scene_switch.h"

namespace grelo {
namespace {

SelectionState& selection() {
    return AppFunc::getGameData();
}

// The profile kind is written on each visit, so a caller that names none clears the one left by an
// earlier profile.
void goToHome(HomeKind kind, ProfileKind from = ProfileKind::None) {
    selection().m_homeKind = kind;
    selection().m_profileKind = from;
    CommonFunc::changeScene("myHome");
}

} // namespace

void goToShop(ShopKind kind, ShopTabKind tab) {
    selection().m_shopKind = kind;
    selection().m_shopTabKind = tab;
    CommonFunc::changeScene("Shop");
}

void goToGoldShop() {
    goToShop(ShopKind::Gold);
}

void goToQuests() {
    selection().m_questKind = QuestKind::Own;
    CommonFunc::changeScene("Quest");
}

void goToGacha() {
    selection().m_gachaKind = -1;
    CommonFunc::changeScene("Gacha");
}

void goToRankings() {
    selection().m_rankingKind = RankingKind::List;
    CommonFunc::changeScene("Ranking");
}

void goToGiftBox() {
    selection().m_warehouseKind = WarehouseKind::Gift;
    goToHome(HomeKind::Warehouse);
}

void goToWarehouse(WarehouseKind tab) {
    selection().m_warehouseKind = tab;
    goToHome(HomeKind::Warehouse);
}

void goToRoom() {
    goToHome(HomeKind::None);
}

void goToClothes() {
    selection().m_clothesKind = AvatarCategoryEnum::None;
    goToHome(HomeKind::Clothes);
}

void goToInteriorEditor() {
    // The boards, profiles and farms share m_selectUserId, so the player's own id has to be put
    // back here.
    selection().m_selectUserId = AppFunc::getUserData().m_user.id;
    selection().m_interiorSettingFlag = false;
    CommonFunc::changeScene("Interior");
}

void goToFriendList() {
    selection().m_friendKind = FriendKind::FriendList;
    CommonFunc::changeScene("Friend");
}

void goToNotices() {
    selection().m_noticeKind = NoticeKind::Manage;
    selection().m_noticeSelectId = -1;
    CommonFunc::changeScene("Notice");
}

void goToCoupleRoom(LivingKind tab) {
    selection().m_livingKind = tab;
    CommonFunc::changeScene("Living");
}

void goToBoard(BBSKind kind, int user) {
    selection().m_selectUserId = user;
    selection().m_bbsKind = kind;
    CommonFunc::changeScene("BBS");
}

void goToProfile(int user, ProfileKind from) {
    // After goToBoard(kind, 7) a call with 0 opens the profile of user 7.
    if (user != 0) selection().m_selectUserId = user;
    goToHome(HomeKind::Profile, from);
}

ProfileKind profileKindOf(FriendKind tab) {
    switch (tab) {
    case FriendKind::FriendList: return ProfileKind::Friend;
    case FriendKind::Search: return ProfileKind::Search;
    case FriendKind::ApplyConfirm: return ProfileKind::ApplyReply;
    case FriendKind::ProposeList: return ProfileKind::Propose;
    // None is also the default of goToProfile, so other tabs count as no list at all.
    default: return ProfileKind::None;
    }
}

void goToFarm(FarmType kind, int user) {
    selection().m_selectFarmType = kind;
    selection().m_selectUserId = user;
    CommonFunc::changeScene("MainFarm");
}

void goToOwnFarm(FarmType kind) {
    goToFarm(kind, AppFunc::getUserData().m_user.id);
}

void goToRandomFarm(FarmType kind, int leftUser) {
    // goToFarm leaves this flag alone, so it is set here before the scene changes. The id passed
    // on is that of the user being left, not of the farm to come.
    appManager().randomFarmCheck = true;
    goToFarm(kind, leftUser);
}

} // namespace grelo
