/*
 * Turns the quest part of a reply into changes of the user's data and into queued animations. The
 * level-up and the unpinning of a finished quest are applied first, so they take effect even while
 * a show is playing. The queue is touched only afterwards, and only if no show is on.
 */
#include "game/net/quest_events.h"

#include "engine/io/json.h"
#include "engine/scene/world.h"
#include "game/core/animation_paths.h"
#include "game/core/animation_staging.h"
#include "game/data/app_user_data.h"
#include "game/data/quest_priority.h"
#include "game/ui/app_manager.h"

namespace grelo {
namespace {

constexpr float bannerScale = 1.25f;

void queueShow(const char* path, float scale) {
    AppManager& root = appManager();
    root.StagingPlayerObj.AddStagingObj(AnimeObjBuilder::aboveScreens(root.GUI, path, scale).Build());
}

void unpinIfFinished(const Json& finishedIds) {
    for (const Json& id : finishedIds) {
        if (id.asInt() != QuestPriority::savedId()) continue;
        questPriority().setId(QuestPriority::NOT_PRIORITY_ID);
        questPriority().saveData();
    }
}

} // namespace

void takeQuestEvents(const Json& questData) {
    AppManager& root = appManager();
    const bool finished = questData["finish_quest"].asBool(false);
    const bool started = questData["start_quest"].asBool(false);
    if (const Json levelUp = questData["levelup"]) {
        setUserLevelUp(AppFunc::getUserData().m_user, levelUp);
        // The farm has a level-up show of its own.
        if (world().sceneName() != "MainFarm") root.IsQuestLevelup = true;
    }
    if (finished) unpinIfFinished(questData["id"]);

    // While a show plays, this reply's clear and start banners are not queued. IsQuestLevelup
    // stays set, though, so a later call can still queue the level-up.
    if (root.StagingPlayerObj.IsPlayStage()) return;
    if (finished || started) root.StagingPlayerObj.ClearStagingList();
    if (finished) queueShow(PathDefine::ANIM_QUEST_CLEAR, bannerScale);
    if (started) queueShow(PathDefine::ANIM_QUEST_START, bannerScale);
    // The scene is tested first because the exchange clears the flag: on the title the level-up
    // remains pending instead of being lost.
    if (world().sceneName() != "Title" && std::exchange(root.IsQuestLevelup, false)) queueLevelUpShow();
}

void queueLevelUpShow() {
    queueShow(PathDefine::ANIM_LEVELUP, 1);
    appManager().IsLevelupOutsideFarmScene = true;
}

} // namespace grelo
