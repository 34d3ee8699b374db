/*
 * Asks before a yell for the farm on show, sends the vote and turns the reply into a message and a
 * result pop-up. More than one owner makes the farm a couple's, which changes the wording, the
 * target and the result view. The reply reaches showResult() directly, or by way of the marriage
 * level-up show, which receives it as a bound action. The farm's report is read afresh at each
 * stage, so it has to describe the same farm until the result is filled.
 */
#include "game/contests/farm_yell_confirm.h"

#include "engine/base/fault.h"
#include "game/contests/yell_result.h"
#include "game/core/define_names.h"
#include "game/core/tunables.h"
#include "game/data/app_game_data.h"
#include "game/farm/farm_screen.h"
#include "game/net/command.h"
#include "game/ui/kit/owner_face.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

bool isCoupleFarm(const FarmReport& farm) {
    return farm.farmOwnerList.size() > 1;
}

/// Empty when nothing was gained.
std::string gainText(std::int64_t kexp, std::int64_t friendship) {
    std::string text;
    if (kexp > 0) text += T::_("FarmYellConfirm#554", AppDefine::EXP_MARRIAGE_NAME(), kexp);
    // The joining text needs both gains. With 5 and 0 the result is the first part and the closing
    // text; with 0 and 0 it stays empty.
    if (kexp > 0 && friendship > 0) text += T::_("FarmYellConfirm#556");
    if (friendship > 0) text += T::_("FarmYellConfirm#558", AppDefine::FRIENDSHIP_NAME(), friendship);
    return text.empty() ? text : text + T::_("FarmYellConfirm#560");
}

} // namespace

int yellTarget(const FarmReport& farm) {
    // A list of one or none takes the second branch, which reads the first owner, so a report
    // needs at least one.
    return isCoupleFarm(farm) ? farm.farmOwnerCouple.coupleIdx : at(farm.farmOwnerList, 0).userId;
}

FarmYellConfirm::FarmYellConfirm(FarmScreen& farm)
    : YellConfirm({.size = {0.52535f, 0.47291f}, .layer = LayerName::GUI, .curtain = Curtain::Clear}, 52, 0.85f, 0.25f),
      parentBase(farm) {}

void FarmYellConfirm::setInfo(int ticketNum) {
    const std::string target =
        isCoupleFarm(parentBase.report()) ? T::_("FarmYellConfirm#267") : T::_("FarmYellConfirm#273");
    explain(T::_("FarmYellConfirm#278", target, ticketNum, AppDefine::LEVEL_FARM_NAME(),
                 AppDefine::tunables().PLAYER_BEGINNER_LEVEL),
            "FarmYellConfirm#284");
    buttons.noBtn->silent();
}

void FarmYellConfirm::OnNo() {
    Hide();
    parentBase.uncover();
}

void FarmYellConfirm::OnYes() {
    const int levelNeeded = AppDefine::tunables().PLAYER_BEGINNER_LEVEL;
    command("contest.vote",
            {{"id", parentBase.report().farmContestInfo.contestId}, {"tid", yellTarget(parentBase.report())}})
        .refusal(1, T::_("FarmYellConfirm#796"))
        .refusal(2, T::_("FarmYellConfirm#799"))
        .refusal(3, T::_("FarmYellConfirm#802"))
        .refusal(4, T::_("FarmYellConfirm#805"))
        .refusal(5, T::_("FarmYellConfirm#808"))
        .refusal(6, T::_("FarmYellConfirm#811", AppDefine::LEVEL_FARM_NAME(), levelNeeded))
        .refusal(7, T::_("FarmYellConfirm#814"))
        .otherwise(T::_("FarmYellConfirm#817"))
        .afterRefusal(bind([this] {
            Hide();
            parentBase.reload();
        }))
        .send(bind(&FarmYellConfirm::getRequestVoteUser));
}

void FarmYellConfirm::getRequestVoteUser(const Json& reply) {
    Hide();
    KLevelUpInfo& levelUp = AppFunc::getGameData().m_klevelInfo;
    // This info is shared game data. Clearing it first keeps a level-up from an earlier reply from
    // passing for this one's when the reply has no "klevelup" block.
    levelUp.clear();
    if (const Json block = reply["klevelup"]) setKLevelUpInfo(levelUp, block);
    if (levelUp.klevel > 0) {
        playSE("present");
        // The reply is bound into the action, so the result can be shown after this method has
        // returned. The message about gains is left out on this path.
        parentBase.showMarriageLevelUp(bind(&FarmYellConfirm::showResult, reply));
        // Marks the level-up as taken: code that tests the shared level afterwards finds none.
        levelUp.klevel = 0;
        return;
    }
    const std::string gains = gainText(reply["kexp"].asInt64(0), reply["friendship"].asInt64(0));
    if (!gains.empty()) showMessage(gains);
    showResult(reply);
}

void FarmYellConfirm::showResult(const Json& reply) {
    const FarmReport& farm = parentBase.report();
    // The report dates from before the vote, so one ticket is taken off here: 3 in the report
    // becomes 2 in the result.
    YellOutcome outcome{.point = reply["score"].asInt(0),
                        .serifText = reply["thanks"].asText(""),
                        .ticketNum = farm.farmContestInfo.ticket - 1};
    setItemInfo(outcome.items, reply["reward"]);
    for (const FarmOwnerUser& owner : inDisplayOrder(farm.farmOwnerList)) {
        outcome.users.push_back({owner.userId, owner.name, owner.sex, freshPictureVersion()});
    }

    YellResult& result = parentBase.yellResult(isCoupleFarm(farm));
    result.setActive(true);
    result.setInfo(outcome);
    // The farm is loaded again only when the result closes; until then its report keeps the old
    // counts.
    result.afterClose = bind([this] { parentBase.reload(); });
    result.Rise();
}

} // namespace grelo
