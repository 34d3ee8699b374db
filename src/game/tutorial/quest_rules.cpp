/*
 * Holds the rules that the quest screens share: what a status number means, which tab a quest
 * belongs on, and how a server reply changes the player's data. The status packs several digits,
 * with the state in the units and an unread flag for each spouse above. The first functions just
 * read a quest, while the take functions write to the shared game and user data.
 */
#include "game/tutorial/quest_rules.h"

#include "engine/io/json.h"
#include "game/core/app_flyer_manager.h"
#include "game/core/dates.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"

namespace grelo {
namespace {

bool wasEarned(const QuestInfo& quest) {
    const auto done =
        std::ranges::count_if(quest.questTaskList, [](const QuestTask& task) { return task.progress >= task.reqNum; });
    // A required count of 0 is raised to 1, so a quest without tasks is not earned. With 5 of 5, 2
    // of 4 and 1 of 1, two tasks are done, which is enough for a required count of 2.
    return done >= std::max(quest.finishRequiredConditions, 1);
}

} // namespace

QuestState stateOfStatus(int status) {
    // The whole number is compared, not its last digit: 2 is cleared, but 12 is new, and 1, 11 and
    // 101 are in progress.
    if (status == 2) return QuestState::Cleared;
    return status % 10 == 1 ? QuestState::InProgress : QuestState::New;
}

QuestState stateOf(const QuestInfo& quest) {
    return quest.started != 0 ? stateOfStatus(quest.status) : QuestState::New;
}

bool isUnread(const QuestInfo& quest, int part) {
    const bool asHusband = quest.type == QuestKind::Couple && PartEnum(part) == PartEnum::Husband;
    // With 101 the husband has a couple quest unread, as 101 / 100 is 1, and the wife has read it,
    // as 101 / 10 % 10 is 0. Quests of other kinds use the tens for everyone.
    return (asHusband ? quest.status / 100 : quest.status / 10 % 10) == 1;
}

bool hasExpiry(const QuestInfo& quest) {
    // In seconds, with years of 365 days.
    constexpr int tenYears = 315'360'000;
    // A time that cannot be read is shown as no limit.
    if (!CommonFunc::trySplitDateTime(quest.dttm)) return false;
    return CommonFunc::checkRangeQuestExpiDttm(quest.dttm, tenYears);
}

bool isOnTab(const QuestInfo& quest, QuestKind tab) {
    switch (tab) {
    // Any time at all keeps a quest off this tab, even one so distant that hasExpiry rejects it
    // and the event tab does too.
    case QuestKind::Own: return quest.type == QuestKind::Own && quest.dttm.empty();
    case QuestKind::Couple: return quest.type == QuestKind::Couple;
    case QuestKind::Event: return hasExpiry(quest);
    default: return false;
    }
}

// The result points into the given vector and is good until that changes. A negative id stands for
// no pin.
const QuestInfo* getPriorityQuest(const std::vector<QuestInfo>& quests, int id) {
    if (id < 0) return nullptr;
    for (const QuestKind tab : {QuestKind::Event, QuestKind::Couple, QuestKind::Own}) {
        for (const QuestInfo& quest : quests) {
            if (quest.id == id && isOnTab(quest, tab)) return &quest;
        }
    }
    return nullptr;
}

std::vector<QuestInfo> readQuestHistory(const Json& rows) {
    constexpr std::size_t listMax = 100;
    std::vector<QuestInfo> quests;
    setFinishQuestInfo(quests, rows);
    std::erase_if(quests, std::not_fn(wasEarned));
    // Cut after the filter, so unearned quests do not use up places.
    if (quests.size() > listMax) quests.resize(listMax);
    return quests;
}

void takeTutorialTasks(const Json& reply) {
    std::vector<TutorialKind>& open = AppFunc::getGameData().m_tutoKinds;
    // Starts afresh, so tasks missing from the reply are closed and the list is never empty. The
    // range test below relies on the order of the enum.
    open = {TutorialKind::Tuto_None};
    for (const Json& task : reply["task"]) {
        const auto kind = task.asEnum<TutorialKind>();
        if (kind >= TutorialKind::Tuto_Friend_Entry && kind <= TutorialKind::Tuto_Propose) open.push_back(kind);
    }
}

QuestReward takeQuestReward(const QuestInfo& quest, const Json& reply) {
    constexpr int endsTutorial = 1;
    if (quest.lift & endsTutorial) AppFlyerManager::Instance().tutorialCompletion();
    takeTutorialTasks(reply);

    AppUserData& user = AppFunc::getUserData();
    const Json levelUp = reply["levelup"];
    const Json coupleLevelUp = reply["couple_levelup"];
    if (const Json block = reply["user"]) setUserLevelUp(user.m_user, block);
    // Applied after the "user" block, so where both write the same field the level-up's value
    // stays.
    if (levelUp) setUserLevelUp(user.m_user, levelUp);
    if (coupleLevelUp) setFarmCoupleLevelUp(user.m_farmCouple, coupleLevelUp);
    return {.levelUp = static_cast<bool>(levelUp), .coupleLevelUp = static_cast<bool>(coupleLevelUp)};
}

} // namespace grelo
