/*
 * Builds one row of the quest list from a quest: title, condition, reward, time and mark. The
 * condition and reward are shortened to one entry each, as the row has a single line for either.
 * Positions are fractions of the plate inside the row's button, and the same layout serves open
 * and finished quests.
 */
#include "game/tutorial/quest_row.h"

#include "game/core/dates.h"
#include "game/core/text.h"
#include "game/data/app_user_data.h"
#include "game/tutorial/quest_rules.h"

namespace grelo {
namespace {

std::string grouped(int number) {
    return formatText("{0:#,0}", number);
}

std::string timeText(const QuestInfo& quest, bool history) {
    // Also keeps the split below from a time that cannot be read, since hasExpiry has tried the
    // same string.
    if (!hasExpiry(quest)) return T::_("QuestMain#619");
    const DateParts time = CommonFunc::splitDateTime(quest.dttm);
    const std::string text = T::_("QuestMain#623", time.year, time.month, time.day, time.hour, time.minute);
    return history ? text : T::_("QuestMain#629", text);
}

// Status 2 gives the clear mark, 11 gives the new mark to the player whose digit is the tens, and
// 1 gives none.
void addMark(const View& plate, const QuestInfo& quest) {
    const bool cleared = stateOfStatus(quest.status) == QuestState::Cleared;
    if (!cleared && !isUnread(quest, AppFunc::getUserData().m_user.part)) return;
    plate.picture(cleared ? "clearMark" : "newMark", cleared ? "icon_015" : "icon_014").at(0.945f, 0.8f);
}

} // namespace

std::string questConditionText(const QuestInfo& quest) {
    std::vector<QuestTask> tasks = quest.questTaskList;
    // Works on a copy, so tasks without text drop out of the count here but stay in the quest.
    std::erase_if(tasks, [](const QuestTask& task) { return task.text.empty(); });
    if (tasks.empty()) return T::_("QuestMain#696");
    const QuestTask& first = tasks.front();
    if (tasks.size() > 1) return T::_("QuestMain#694", first.text);
    // Progress is capped at the goal: 7 of 5 is shown as 5 of 5. A negative progress has no number
    // to show.
    const std::string progress = first.progress < 0 ? "-" : grouped(std::min(first.progress, first.reqNum));
    return T::_("QuestMain#693", first.text, progress, grouped(first.reqNum));
}

std::string questRewardText(const QuestInfo& quest) {
    if (quest.itemText.empty()) return T::_("QuestMain#602");
    // Rewards on several lines are cut to the first, and another text tells that there are more.
    const std::size_t lineEnd = quest.itemText.find('\n');
    return lineEnd == std::string::npos ? quest.itemText : T::_("QuestMain#598", quest.itemText.substr(0, lineEnd));
}

void buildQuestRow(const View& row, const QuestInfo& quest, bool history, Action onTap) {
    constexpr float textColumn = 0.085f;
    auto& base = row.button(fmt::format("quest{}", quest.id), "parts_057", std::move(onTap));
    const View plate = base.sized(row.width() - 24, base.height()).sound("tap").inside();
    const float width = plate.width();

    plate.text("name", quest.title, 54).bold().fitted(0.75f * width).at(0.5f, 0.8f);
    plate.picture("conditionIcon", "quest_task_icon").at(0.048f, 0.48f);
    plate.text("condition", questConditionText(quest), 50)
        .fitted(0.87f * width)
        .at(textColumn, 0.48f, Anchor::MiddleLeft);
    plate.picture("rewardIcon", "quest_reward_icon").at(0.048f, 0.21f);
    plate.text("reward", questRewardText(quest), 50).fitted(0.43f * width).at(textColumn, 0.21f, Anchor::MiddleLeft);

    // Placed before the limit label, which is set to its left. The reward ends by 0.085 + 0.43 =
    // 0.515 of the width and the time begins no earlier than 0.97 - 0.33 = 0.64, which leaves the
    // label the gap.
    auto& time = plate.text("time", timeText(quest, history), 50).fitted(0.33f * width);
    time.at(0.97f, 0.21f, Anchor::MiddleRight);
    plate.text("limit", T::_(history ? "QuestMain#650" : "QuestMain#645"), history ? 42 : 50).leftOf(time, 8);
    if (!history) addMark(plate, quest);
}

} // namespace grelo
