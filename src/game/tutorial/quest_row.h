#pragma once

#include <string>

#include "game/data/records/quests.h"
#include "game/ui/kit/view.h"

namespace grelo {

inline constexpr float questRowHeight = 148;

/// Fills one row of the quest list.
void buildQuestRow(const View& row, const QuestInfo& quest, bool history, Action onTap);

std::string questConditionText(const QuestInfo& quest);
std::string questRewardText(const QuestInfo& quest);

} // namespace grelo
