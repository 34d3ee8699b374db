/*
 * Fetches what the farm screen needs in three requests and spreads the replies over the player's
 * data, the game data and the farm. FarmFlow::load awaits them in order: the farm itself, the
 * player's holdings, then the common data. The first depends on the kind: a Single farm reads the
 * player's own page, the others ask for a farm's status. A refusal leads to the title, or from a
 * visit back to the own farm. A block guarded by `if` leaves the earlier values alone when the
 * reply lacks it, while a field read with a fixed default is set back to that default.
 */
#include "game/farm/controller/farm_loader.h"

#include <algorithm>

#include "game/core/app_flyer_manager.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/controller/farm_commands.h"
#include "game/farm/controller/farm_wiring.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/net/command.h"
#include "game/tutorial/quest_rules.h"
#include "game/ui/app_manager.h"
#include "game/ui/scene_switch.h"

namespace grelo {
namespace {

/// Crops, decorations and support items.
constexpr int farmHoldings = 11;

void toTitle() {
    CommonFunc::changeScene("Title", true, false);
}

void toOwnFarm() {
    // Left set, the flag would add random_farm to the next visit's request and make readOwners
    // replace the selected user.
    appManager().randomFarmCheck = false;
    AppGameData& game = AppFunc::getGameData();
    game.m_selectUserId = AppFunc::getUserData().m_user.id;
    game.m_selectFarmType = FarmType::Single;
    CommonFunc::changeScene("MainFarm");
}

Command fetch(const char* api, const char* refusalKey, Action wayOut) {
    return command(api).keepOverlay().otherwise(T::_(refusalKey)).afterRefusal(std::move(wayOut));
}

/// The farm and the holdings take the farm's transition mask down before they say why they failed.
Command fetchFarm(const char* api, const char* refusalKey, Action wayOut) {
    return fetch(api, refusalKey, std::move(wayOut)).whenRefused([] { appManager().isActiveFarmMask(false); });
}

void readNewChat(const Json& reply) {
    bool& newChat = AppFunc::getUserData().m_farmCouple.newChat;
    // The present value is the default, so a reply without new_chat leaves the mark as it was.
    newChat = reply["new_chat"].asBool(newChat);
}

NaviKind visitNaviKind(const MainFarmBase& farm) {
    // Decided before the friend flags, which therefore do not count on a Couple farm.
    if (farm.kind() == FarmType::Couple) {
        const bool own = AppFunc::getGameData().m_selectUserId == AppFunc::getUserData().m_user.id;
        return own ? NaviKind::FarmCoupleOwn : NaviKind::FarmCoupleOther;
    }
    if (!farm.isFriend && !farm.isSpouse) return NaviKind::FarmOther;
    return farm.kind() == FarmType::Resort ? NaviKind::FarmResort : NaviKind::FarmFriend;
}

/// The own farm's page wipes the request from the player's status, so the couple's farm has to put it back.
void notePendingDivorce(const MainFarmBase& farm) {
    const FarmCouple& couple = AppFunc::getUserData().m_farmCouple;
    UserStatus& player = AppFunc::getUserData().m_user;
    // epochDttm stands for no request; the player then gets an empty date and the id -1.
    const bool pending = couple.divorceDttm != epochDttm;
    player.divorceDttm = pending ? couple.divorceDttm : "";
    player.divorceUserId = pending ? couple.divorceUserId : -1;
    for (const FarmOwnerUser& owner : farm.farmOwnerList) {
        if (owner.userId != player.id) player.partnerName = owner.name;
    }
}

} // namespace

Task FarmLoader::getServerFarmData() {
    if (farm_.kind() == FarmType::Single) {
        const Command request = fetchFarm("user.mypage2", "FarmServer#288", toTitle);
        getRequestMyPage(co_await request);
    } else {
        const Command request = visitCommand();
        getRequestFarmData(co_await request);
    }
}

Task FarmLoader::getServerPossData() {
    const Command request = fetchFarm("user.get_item", "FarmServer#695", toTitle).with("id", farmHoldings);
    const Json reply = co_await request;

    AppUserData& user = AppFunc::getUserData();
    if (const Json block = reply["user"]) setUserWarehouse(user.m_user, block);
    if (const Json rows = reply["crop"]) user.setHaveCrop(rows, true);
    if (const Json rows = reply["object"]) user.setHaveObject(rows);
    if (const Json rows = reply["avatar_item"]) user.setHaveAvatar(rows);
    if (const Json rows = reply["support_item"]) user.setItem(rows, true);
    if (const Json rows = reply["interior_item"]) user.setHaveInterior(rows);
}

Task FarmLoader::getCommonData() {
    const Command request = fetch("user.get_common_data", "FarmServer#760", toTitle);
    const Json reply = co_await request;
    // This replaces the forecast that came with the farm's reply, because readWeather empties the
    // list first.
    readWeather(reply["weather"]);
    readNewChat(reply);
    FarmWiring::readCommonData(farm_, reply);
}

void FarmLoader::applyFarmBlock(FarmType kind, const Json& reply) {
    AppUserData& user = AppFunc::getUserData();
    user.setFarmData(reply);
    switch (kind) {
    case FarmType::Single:
        user.setOwnEventCostDown();
        user.setPutOWNObject();
        break;
    case FarmType::Couple: user.setPutCOUObject(); break;
    case FarmType::Resort: user.setPutRESObject(); break;
    case FarmType::Friend: user.setPutFRIObject(); break;
    }
}

Command FarmLoader::visitCommand() const {
    Command request = fetchFarm("farm.get_status2", "FarmServer#593", toOwnFarm)
                          .with("farm", farmField(farm_.kind()))
                          .refusal(1, T::_("FarmServer#583"))
                          .refusal(2, T::_("FarmServer#586"))
                          .refusal(3, T::_("FarmServer#589"))
                          .refusal(4, T::_("FarmServer#notRandom"));
    const int selected = AppFunc::getGameData().m_selectUserId;
    const bool another = farm_.kind() == FarmType::Friend || selected != AppFunc::getUserData().m_user.id;
    // For player 7 on a Couple farm, a selected user of 7 or 0 sends no ouid, and 9 sends ouid 9.
    // On a Friend farm any selected user but 0 is sent.
    if (selected != 0 && another) request.with("ouid", selected);
    // The flag is only read here; it stays set until readOwners has the reply, which tells whose
    // farm it is.
    if (appManager().randomFarmCheck) request.with("random_farm", 1);
    return request;
}

void FarmLoader::getRequestMyPage(const Json& reply) {
    AppUserData& user = AppFunc::getUserData();
    UserStatus& player = user.m_user;
    if (const Json block = reply["user"]) {
        setMyPageUser(player, block);
        // On the own farm the player is also the owner, so the same block fills both records.
        setMyPageUser(farm_.userData, block);
    }
    // Set apart from the block, so that the owner's id is filled in even when the reply has no
    // user block.
    farm_.userData.id = player.id;
    AppFunc::getGameData().m_selectUserId = player.id;
    if (const Json block = reply["avatar"]) setWearAvatar(user.m_wearAvatar, block);
    if (const Json block = reply["present"]) setPresentStatus(player, block);
    setCoupleStatusClear(player);
    setCoupleStatusClear(farm_.userData);
    if (const Json block = reply["house"]) setHouse(user.m_house, block);
    // Has to follow the user and house blocks, because it copies the name, level and house grade
    // that they set.
    farm_.farmOwnerList = {{player.id, player.name, player.level, player.sex, PartEnum::Husband, user.m_house.grade}};
    applyFarmBlock(farm_.kind(), reply);

    readEntryItems(reply);
    farm_.commonBBSNewReply = reply["common_board_new_reply"].asInt(0);
    farm_.friendProposalNum = reply["friend_proposal"].asInt(0);
    farm_.farmFieldLevelPrice = reply["farm_levelup_price"].asInt(0);
    AppFunc::getGameData().m_tutorialKindId = reply["tutorialId"].asEnum(TutorialQuestKind::None);
    // Emptied first, so that a request from an earlier reply does not outlive a reply without the
    // block.
    user.m_divorce.clear();
    if (const Json block = reply["divorce"]) setDivorceInfo(user.m_divorce, block);
    user.m_MYdivorceBonusExpiry = user.m_divorceBonusExpiry = reply["divorce_bonus"].asText("");
    readNewChat(reply);
    readCommonPart(reply);
}

void FarmLoader::readEntryItems(const Json& reply) {
    farm_.loginBonusList.clear();
    setLoginBonusInfo(farm_.loginBonusList, reply["login_bonus"]);
    // Login is called only when the reply holds a bonus of the calendar type, not on each fetch.
    if (std::ranges::count(farm_.loginBonusList, LoginBonusInfo::calendar, &LoginBonusInfo::type) > 0) {
        AppFlyerManager::Instance().Login(AppFunc::getUserData().m_user.id);
    }
    // The value exists only when the reply has the block, so its presence tells whether there is a
    // comeback bonus.
    farm_.comebackBonusInfo.reset();
    if (const Json block = reply["comeback_bonus"]) setComebackBonusInfo(farm_.comebackBonusInfo.emplace(), block);
    farm_.dailyPackResult.clear();
    setUserDailyPack(farm_.dailyPackResult, reply["daily_pack_result"]);
    setResultSweepstakes(farm_.resultSweepstakesList, reply["sweep_confirm_result"]);
    // -1 stands for a reply without the id, here and in the next two lines.
    farm_.noticeId = reply["notice"].asInt(-1);
    farm_.noticeYet = reply["notice_yet"].asInt(-1);
    farm_.privateNoticeId = reply["private_notice"].asInt(-1);
    farm_.isDispReviewGuide = reply["is_review_need"].asBool(false);
    farm_.machicomList.clear();
    if (const Json block = reply["typhoon"]) setTyphoonInfo(farm_.typhoonInfo, block);
}

void FarmLoader::getRequestFarmData(const Json& reply) {
    AppUserData& user = AppFunc::getUserData();
    applyFarmBlock(farm_.kind(), reply);
    if (const Json block = reply["user"]) user.setFarmUser(farm_.userData, block);
    // Follows the user block, so that owner_id and pertner_id have the last word in userData, and
    // comes before readCouple, which goes through the owner list for the partner's name.
    readOwners(reply);
    readCouple(reply);

    farm_.isFriend = reply["is_friend"].asBool(false);
    farm_.isSpouse = reply["is_spouse"].asBool(false);
    farm_.isFavoriteFarm = reply["is_favorite_farm"].asBool(false);
    farm_.farm_update_dttm = reply["update_dttm"].asText("");
    farm_.farmContestInfo.contestId = -1;
    if (const Json block = reply["contest"]) setFarmContestInfo(farm_.farmContestInfo, block);
    user.m_user.URItemNum = reply["URItemNum"].asInt(0);
    if (const Json block = reply["levelup"]) setUserLevelUp(user.m_user, block);
    // Needs the friend flags set above and the selected user, which readOwners may have changed.
    AppFunc::getGameData().m_naviKind = visitNaviKind(farm_);
    readCommonPart(reply);
}

void FarmLoader::readOwners(const Json& reply) {
    const int player = AppFunc::getUserData().m_user.id;
    int& selected = AppFunc::getGameData().m_selectUserId;

    std::vector<FarmOwnerUser>& owners = farm_.farmOwnerList;
    owners.clear();
    setFarmOwner(owners, reply["owner_user"]);
    // Moves the player to the end of the list on the own farm: for player 7, the owners 7, 9
    // become 9, 7. The empty test guards front(), and a list of one comes out unchanged.
    if (selected == player && !owners.empty() && owners.front().userId == player) {
        std::ranges::rotate(owners, owners.begin() + 1);
    }
    farm_.farmOwnerCouple.clear();
    if (const Json block = reply["owner_couple"]) setFarmOwnerCouple(farm_.farmOwnerCouple, block);

    farm_.userData.id = reply["owner_id"].asInt(player);
    farm_.userData.partnerUserId = reply["pertner_id"].asInt(-1);
    // Reads and clears the random flag in one step. The owner in the reply becomes the selected
    // user, so that a reload asks for this owner; the line needs userData.id from above.
    if (std::exchange(appManager().randomFarmCheck, false)) selected = farm_.userData.id;
}

void FarmLoader::readCouple(const Json& reply) {
    AppUserData& user = AppFunc::getUserData();
    // Stands before the early return, so that shows armed by the last reply do not remain when
    // this one has no couple. The arming below must come after it.
    FarmWiring::clearShows(farm_);
    user.m_farmCouple.clear();
    const Json couple = reply["couple"];
    if (!couple) return readNewChat(reply);

    UserStatus& player = user.m_user;
    setFarmCouple(user.m_farmCouple, couple, player);
    notePendingDivorce(farm_);
    player.lastPresentDttm.clear();
    if (const Json block = couple["present"]) setPresentStatus(player, block);
    player.newReply = reply["new_reply"].asInt(0);
    player.newTopic = reply["new_topic"].asInt(0);
    player.newAllBbsReply = reply["new_allbbs_reply"].asInt(0);
    player.farmMax = user.m_farmCouple.fieldMax;
    if (couple["levelup"]) FarmWiring::armLevelUpShow(farm_);
    if (couple["couple_levelup"]) FarmWiring::armCoupleLevelUpShow(farm_);
}

void FarmLoader::readCommonPart(const Json& reply) {
    readWeather(reply["weather"]);
    takeTutorialTasks(reply);
    farm_.questInfo = {};
    if (const Json block = reply["quest"]) setQuestInfo(farm_.questInfo, block);
    farm_.isActiveGachaSpeech = reply["first_step_gacha"].asBool(false);
    // keepTime() counts from this moment, both for the elapsed seconds and for the change of day.
    farm_.farmRequestTime = DateTime::now();
}

void FarmLoader::readWeather(const Json& days) {
    farm_.weatherInfoList.clear();
    // Allows one change of day for the new forecast.
    farm_.weatherChangeFlag = false;
    for (const Json& day : days) farm_.weatherInfoList.push_back({.forecast = day.asEnum<WeatherEnum>()});
}

} // namespace grelo
