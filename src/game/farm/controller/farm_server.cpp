/*
 * Sends the player's farm actions, decoration changes and yells to the server and turns each reply
 * into report values, windows and shows. An action reply first goes through readExperience, which
 * stores the level-ups and returns flags; those flags travel through the result windows' end
 * actions to setResultLevelUp, which plays the shows or reloads. Decoration replies go into the
 * stores before a reload. Yells take their own path through marriageLevelUp and closeYell, and
 * share only the reading of the marriage level with the actions.
 */
#include "game/farm/controller/farm_server.h"

#include <algorithm>

#include "engine/io/fields.h"
#include "game/core/define_names.h"
#include "game/core/staging_player.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/controller/farm_commands.h"
#include "game/farm/controller/farm_loader.h"
#include "game/farm/controller/farm_wiring.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

/// Lets the shows that a reply has queued play first.
void afterStagings(const Action& action) {
    const StagingPlayer& stagings = appManager().StagingPlayerObj;
    // With nothing queued, or with a show already playing, the action runs at once; otherwise the
    // staging player is given it to run.
    if (stagings.IsEmptyStagingList() || stagings.IsPlayStage()) return action();
    appManager().StagingAction(action);
}

/// Whether the reply raised the marriage-hunting level.
bool readMarriageLevel(const Json& reply) {
    KLevelUpInfo& levelUp = AppFunc::getGameData().m_klevelInfo;
    // Cleared first, so that a reply without a "klevelup" block does not leave the level of an
    // earlier reply standing.
    levelUp.clear();
    if (const Json block = reply["klevelup"]) setKLevelUpInfo(levelUp, block);
    return levelUp.klevel > 0;
}

// Builds the message from the gains above zero, with a joining piece when both are there and a
// closing piece when either is. Gains of 30 and 0 give the experience piece and the closing one; 0
// and 0 give an empty string, which marriageLevelUp takes as no message.
std::string describeGains(std::int64_t experience, std::int64_t friendship) {
    std::string text;
    if (experience > 0) text += T::_("FarmServer#2129", AppDefine::EXP_MARRIAGE_NAME(), experience);
    if (experience > 0 && friendship > 0) text += T::_("FarmServer#2131");
    if (friendship > 0) text += T::_("FarmServer#2133", AppDefine::FRIENDSHIP_NAME(), friendship);
    return text.empty() ? text : text + T::_("FarmServer#2135");
}

} // namespace

// The lookup comes before anything is built, so an action without a plan returns false and sends
// nothing. The plan then decides the api, the optional fields, the refusals and the reader of the
// reply.
bool FarmServer::sendAction(FarmObjClass actionClass, int action, const std::vector<int>& fieldIds) {
    const ActionCommand* plan = findActionCommand(actionClass, action);
    if (!plan) return false;

    Command request = batchCommand(plan->api);
    const int owner = AppFunc::getGameData().m_selectUserId;
    if (namesOwner(*plan, parentBase.kind(), owner)) request.with("ouid", owner);
    request.with("field", fieldIds);
    // The plan's choice is the name of the field that carries the selected object's id; a plan
    // without one sends no such field.
    if (plan->choice) request.with(plan->choice, parentBase.batch.selectObjectId);
    addRefusals(request, plan->refusals);

    switch (plan->reply) {
    // This kind of reply goes to no reader here; the reload alone follows it.
    case ActionCommand::Reply::Empty: request.send(parentBase.bind(&MainFarmBase::reload)); break;
    case ActionCommand::Reply::Work: request.send(bind(&FarmServer::getRequestWork)); break;
    case ActionCommand::Reply::Care: request.send(bind(&FarmServer::getRequestCare)); break;
    case ActionCommand::Reply::Harvest: request.send(bind(&FarmServer::getRequestHarvstCrop)); break;
    case ActionCommand::Reply::Birds: request.send(bind(&FarmServer::getRequestBirdCrop)); break;
    }
    return true;
}

// Compares the decorations kept by the cells with those now in the user data, and sends the two
// differences as separate fields. If both differences are empty, no command is made.
bool FarmServer::sendDecorations() {
    const Decorations& before = parentBase.cells.prevPutObject();
    const Decorations& now = AppFunc::getUserData().m_putObject;
    const std::string removed = calcObjActionRemove(before, now);
    const std::string added = calcObjActionSetup(before, now);
    if (removed.empty() && added.empty()) return false;

    Command request = batchCommand("farm.set_object");
    if (parentBase.kind() == FarmType::Couple) request.with("client_update_dttm", parentBase.farm_update_dttm);
    if (!removed.empty()) request.with("remove", removed);
    if (!added.empty()) request.with("add", added);
    addRefusals(request, decorationRefusals(parentBase.kind()));

    constexpr int misplaced = 6;
    // This refusal has its own handler because the reply says in "set_error" why the placement
    // failed. The farm reloads through the action given to the error window.
    request.onRefusal(misplaced, bind([this](const Json& reply) {
                          showError(placementRefusal(reply["set_error"].asInt(0)),
                                    parentBase.bind(&MainFarmBase::reload));
                      }));
    request.send(bind(&FarmServer::getRequestSetObject));
    return true;
}

// Shared start of the action and decoration commands. Callers add their fields and refusals to the
// returned command and send it themselves.
Command FarmServer::batchCommand(const char* api) const {
    return command(api, {{"farm", farmField(parentBase.kind())}})
        .whenRefused(parentBase.batch.bind(&ActionBatch::setServerErrorFarmCancel))
        .afterRefusal(parentBase.bind(&MainFarmBase::reload));
}

// Clears the shows left from an earlier action before setResultLevelUp can arm new ones; clearing
// later would drop those. The marriage flag stays false here, and getRequestCare sets it.
FarmServer::LevelUps FarmServer::readExperience(const Json& reply) {
    AppUserData& user = AppFunc::getUserData();
    FarmWiring::clearShows(parentBase);
    parentBase.rewardExperience = reply["exp"].asInt64(0);
    const Json levelUp = reply["levelup"];
    const Json coupleLevelUp = reply["couple_levelup"];
    if (levelUp) setUserLevelUp(user.m_user, levelUp);
    if (coupleLevelUp) setFarmCoupleLevelUp(user.m_farmCouple, coupleLevelUp);
    return {.user = static_cast<bool>(levelUp), .couple = static_cast<bool>(coupleLevelUp)};
}

void FarmServer::getRequestWork(const Json& reply) {
    setResultLevelUp(readExperience(reply));
}

void FarmServer::getRequestCare(const Json& reply) {
    LevelUps levelUps = readExperience(reply);
    parentBase.m_kExp = reply["kexp"].asInt64(0);
    parentBase.m_friendshipUpNum = reply["friendship"].asInt64(0);
    // readMarriageLevel must stand first, since it also refreshes the stored level info and a true
    // operand before it would skip the call. A friendship gain of 3 without any level-up still
    // sets the flag, so shows play instead of a plain reload.
    levelUps.marriage = readMarriageLevel(reply) || parentBase.m_kExp > 0 || parentBase.m_friendshipUpNum > 0;
    setResultLevelUp(levelUps);
}

void FarmServer::getRequestHarvstCrop(const Json& reply) {
    const LevelUps levelUps = readExperience(reply);
    // Emptied before filling, so that cells raised by an earlier harvest are not counted again.
    parentBase.troutLevelIdxs.clear();
    for (const Json& fieldId : reply["levelup_lands"]) parentBase.troutLevelIdxs.push_back(fieldId.asInt());

    std::vector<CropHarvstInfo> rows;
    setCropHarvstInfo(rows, reply["crops"]);
    parentBase.cropHarvstInfoList = mergeHarvest(rows);
    std::int64_t sale = 0;
    // A negative sold value adds nothing: 120, -1 and 30 make 150. The sum is taken over the rows
    // of the reply, not over the merged list.
    for (const CropHarvstInfo& row : rows) sale += std::max<std::int64_t>(row.sold, 0);

    const std::int64_t money = reply["money"].asInt64(0);
    playSE("tap");
    if (money > 0) playSE("sale");
    // The level-ups are bound into the end action, so they wait until the harvest window is done.
    // endHarvest then lets queued stagings go first.
    FarmWiring::showHarvest(parentBase, money, sale, bind(&FarmServer::endHarvest, levelUps));
}

void FarmServer::endHarvest(LevelUps levelUps) {
    afterStagings(bind(&FarmServer::setResultLevelUp, levelUps));
}

void FarmServer::getRequestBirdCrop(const Json& reply) {
    const LevelUps levelUps = readExperience(reply);
    std::vector<CropBirdInfo> rows;
    appendJson(reply["result"], rows);
    // showBirds reads this list from the farm, so it must be filled before that call.
    parentBase.cropBirdInfoList = mergeBirdDamage(rows);
    if (std::ranges::any_of(rows, [](const CropBirdInfo& row) { return row.damage > 0; })) {
        showWarning(T::_("FarmServer#1348", AppDefine::ITEM_KIND_CROP_NAME()));
    }
    FarmWiring::showBirds(parentBase, bind(&FarmServer::setResultLevelUp, levelUps));
}

void FarmServer::getRequestSetObject(const Json& reply) {
    FarmLoader::applyFarmBlock(parentBase.kind(), reply);
    parentBase.reload();
}

// Arms the user's and the couple's shows separately, but a marriage gain arms nothing and just
// leads to playShows. With no flag set, the farm reloads at once.
void FarmServer::setResultLevelUp(LevelUps levelUps) {
    if (levelUps.user) FarmWiring::armLevelUpShow(parentBase);
    if (levelUps.couple) FarmWiring::armCoupleLevelUpShow(parentBase);
    if (levelUps.user || levelUps.couple || levelUps.marriage) {
        parentBase.playShows();
    } else {
        parentBase.reload();
    }
}

void FarmServer::setVoteUser(int contestId, int targetIdx) {
    Command request = command("contest.vote", {{"id", contestId}, {"tid", targetIdx}});
    addYellRefusals(request);
    // cover is undone by the uncover in closeYell, so the two belong together on the refusal path.
    request.whenRefused(parentBase.bind(&MainFarmBase::cover))
        .afterRefusal(bind(&FarmServer::closeYell))
        .send(bind(&FarmServer::getRequestVoteUser));
}

void FarmServer::getRequestVoteUser(const Json& reply) {
    // The returned flag is not needed here: the call stores the level that marriageLevelUp looks
    // at after the stagings.
    readMarriageLevel(reply);
    FarmContestInfo& contest = parentBase.farmContestInfo;
    contest.ticket = reply["ticket"].asInt(contest.ticket);
    // A score below zero counts as zero before the new points are added: -1 and 10 give 10, while
    // 40 and 10 give 50.
    if (const Json score = reply["score"]) contest.score = std::max(contest.score, 0) + score.asInt();
    if (reply["limit"]) ++contest.limit;
    FarmWiring::showYell(parentBase, static_cast<bool>(reply["reward"]));

    const std::string gains = describeGains(reply["kexp"].asInt64(0), reply["friendship"].asInt64(0));
    afterStagings(bind(&FarmServer::marriageLevelUp, gains));
}

void FarmServer::marriageLevelUp(const std::string& gains) {
    // A reference into the game data, so the zero written below spends the stored level-up and a
    // later call does not show it again. On that path the gains message is left out, and closeYell
    // ends the yell with a reload; otherwise the farm just resumes.
    int& klevel = AppFunc::getGameData().m_klevelInfo.klevel;
    if (klevel > 0) {
        playSE("present");
        parentBase.SetTouchEnable(false);
        FarmWiring::showMarriageLevelUp(parentBase, bind(&FarmServer::closeYell));
        klevel = 0;
        return;
    }
    if (!gains.empty()) showMessage(gains);
    FarmWiring::hideYellResult(parentBase);
    parentBase.resume();
}

// Common end of a refused yell and of the marriage level-up pop-up.
void FarmServer::closeYell() {
    FarmWiring::hideYellResult(parentBase);
    parentBase.uncover();
    parentBase.reload();
}

} // namespace grelo
