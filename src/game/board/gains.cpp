/*
 * Turns a rewarding reply into a pending level-up and a text, then shows one of them when the
 * queued stagings allow.
 */
#include "game/board/gains.h"

#include "game/core/define_names.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/couple/marriage_level_up_pop.h"
#include "game/data/app_game_data.h"
#include "game/ui/app_manager.h"
#include "game/ui/messages.h"

namespace grelo {

// With "kexp" 5 and "friendship" 0 the text is the exp part and the end part; the joining part
// needs both gains.
std::string readGains(const Json& reply, const GainKeys& keys) {
    KLevelUpInfo& levelUp = AppFunc::getGameData().m_klevelInfo;
    levelUp.clear();
    if (const Json block = reply["klevelup"]) setKLevelUpInfo(levelUp, block);
    const std::int64_t kexp = reply["kexp"].asInt64(0);
    const std::int64_t friendship = reply["friendship"].asInt64(0);
    std::string text;
    if (kexp >= 1) text += T::_(keys.exp, AppDefine::EXP_MARRIAGE_NAME(), kexp);
    if (kexp >= 1 && friendship >= 1) text += T::_(keys.both);
    if (friendship >= 1) text += T::_(keys.friendship, AppDefine::FRIENDSHIP_NAME(), friendship);
    if (kexp >= 1 || friendship >= 1) text += T::_(keys.end);
    return text;
}

void announceGains(MarriageLevelUpPop* levelUp, std::string message, Action then) {
    // The show may run much later, so it holds a handle it can test.
    Handle<MarriageLevelUpPop> pop = levelUp;
    Action show = [pop, message = std::move(message), then = std::move(then)] {
        // The level is read when the action runs, so the pending level-up has to stay untouched
        // until then.
        if (AppFunc::getGameData().m_klevelInfo.klevel >= 1 && pop) return pop->show(then);
        if (!message.empty()) showMessage(message);
        if (then) then();
    };
    StagingPlayer& staging = appManager().StagingPlayerObj;
    if (staging.IsEmptyStagingList() || staging.IsPlayStage()) return show();
    appManager().StagingAction(std::move(show));
}

} // namespace grelo
