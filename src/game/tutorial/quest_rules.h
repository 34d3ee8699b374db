#pragma once

#include <vector>

#include "game/data/records/quests.h"

namespace grelo {

enum class QuestState { New, InProgress, Cleared };

/// By the status alone, which is all that the farm goes by.
QuestState stateOfStatus(int status);
/// A quest that has not been started is new whatever its status.
QuestState stateOf(const QuestInfo& quest);
/// The status holds a digit for each spouse.
bool isUnread(const QuestInfo& quest, int part);

/// Whether it ends soon enough for that to be worth showing.
bool hasExpiry(const QuestInfo& quest);
/// Whether a listed quest belongs on that tab. None belongs on `History`.
bool isOnTab(const QuestInfo& quest, QuestKind tab);
/// Null for a quest that is not listed or is on no tab.
const QuestInfo* getPriorityQuest(const std::vector<QuestInfo>& quests, int id);

/// The first hundred of "finish_quests" that were really earned.
std::vector<QuestInfo> readQuestHistory(const Json& rows);

/// Rebuilds the open tutorial tasks from the "task" of a reply.
void takeTutorialTasks(const Json& reply);

struct QuestReward {
    bool levelUp = false;
    bool coupleLevelUp = false;
};

/// Applies the reply of "quest.finish" to the stores, the tutorial tasks included.
QuestReward takeQuestReward(const QuestInfo& quest, const Json& reply);

} // namespace grelo
