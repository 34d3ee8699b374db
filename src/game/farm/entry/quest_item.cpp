// The entry item that starts, finishes or just shows the farm's quest.

#include "game/core/text.h"
#include "game/farm/entry/check_farm_popup.h"
#include "game/farm/entry/entry_host.h"
#include "game/farm/entry/entry_items.h"
#include "game/net/command.h"
#include "game/tutorial/quest_detail.h"
#include "game/tutorial/quest_rules.h"
#include "game/ui/app_manager.h"

namespace grelo::EntryItems {
namespace {

Command questCommand(EntryHost& farm, const char* api, int questId) {
    return itemCommand(quest, api).with("qid", questId).with("list", 0).afterRefusal(farm.reloader());
}

Task questStart(EntryHost& farm, int questId) {
    takeTutorialTasks(co_await questCommand(farm, "quest.start", questId)
                          .refusal(1, T::_("CheckFarmPopup#2153"))
                          .refusal(3, T::_("CheckFarmPopup#2156"))
                          .otherwise(T::_("CheckFarmPopup#2159")));
}

Task questFinish(EntryHost& farm, QuestInfo finished) {
    const Json reply = co_await questCommand(farm, "quest.finish", finished.id)
                           .refusal(1, T::_("CheckFarmPopup#2285"))
                           .refusal(2, T::_("CheckFarmPopup#2288"))
                           .refusal(3, T::_("CheckFarmPopup#2291"))
                           .otherwise(T::_("CheckFarmPopup#2294"));
    const QuestReward reward = takeQuestReward(finished, reply);
    farm.windows().checkPopup->m_levelUpFlg = reward.levelUp;
    farm.windows().checkPopup->m_coupleLevelUpFlg = reward.coupleLevelUp;
}

bool hasQuest(const EntryHost& farm) {
    return farm.report().questInfo.id != -1;
}

/// The reload that follows brings the next quest.
Task setQuestInfo(EntryHost& farm) {
    // The quest is taken out of the report at once. The early return below neither reloads nor
    // stops the task, so the default QuestInfo must have the id -1, or hasQuest would stay true.
    const QuestInfo info = std::exchange(farm.report().questInfo, {});
    const QuestState state = stateOfStatus(info.status);
    const bool hasPage = info.start_popup == 1;
    // Nothing would change, so a reload would only report it again.
    if (state == QuestState::InProgress && !hasPage) co_return;

    farm.cover();
    // The command comes before the page and the reload, because questFinish sets the level-up
    // flags that reloadAfterQuest needs. A quest in progress that has a page sends no command and
    // goes straight to the page.
    if (state == QuestState::Cleared) co_await questFinish(farm, info);
    if (state == QuestState::New) co_await questStart(farm, info.id);

    // The lambda refers to the farm, but the quest page belongs to the app manager and may call it
    // late. tiedToFarm turns such a call into nothing.
    const Action goOn = farm.tiedToFarm([&farm] {
        // Lowers the curtain that cover raised above.
        farm.showCurtain(false);
        farm.reloadAfterQuest();
    });
    if (hasPage) {
        appManager().questDetail->openFor(info, QuestDetail::Opener::FarmEntry, goOn);
    } else {
        goOn();
    }
    // The next step belongs to goOn, called by the page or directly, so this task must not return
    // to the remaining checks.
    co_await stopTask();
}

} // namespace

const EntryItem quest{hasQuest, setQuestInfo};

} // namespace grelo::EntryItems
