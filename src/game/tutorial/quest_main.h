#pragma once

#include <vector>

#include "game/data/quest_priority.h"
#include "game/tutorial/quest_rules.h"
#include "game/ui/kit/view.h"

namespace grelo {

class Command;
class HelpDetail;
class Scroller;

/// The quests on four tabs. A tap on one starts it, finishes it or shows it.
class QuestMain final : public Component {
public:
    /// `onLevelUp` gets a reward that holds a level-up once its quest has been closed; a quest's help link opens
    /// `helpPage`. Call `fetch` afterwards.
    QuestMain(const View& view, Scroller& list, float sideColumn, Callback<QuestReward> onLevelUp,
              Handle<HelpDetail> helpPage);

    /// Fetches the quests, and then opens the pinned one.
    void fetch();

private:
    void setTab(const View& view);
    void OnTabTap(int index);
    void setList();
    void getRequestQuestList(const Json& reply);

    void OnListTap(QuestInfo quest);
    void select(const QuestInfo& quest);
    Command questCommand(const char* api);
    void questStart();
    void questFinish();
    void getRequestQuestStart(const Json& reply);
    void getRequestQuestFinish(const Json& reply);
    void takeQuests(const Json& reply, int finishId);
    void setQuestDetailPopup(QuestReward reward = {});

    Handle<Scroller> list_;
    Callback<QuestReward> onLevelUp_;
    Handle<HelpDetail> helpPage_;
    Handle<Widget> coupleFarmBtn;
    Handle<GUI3DTextBase> explainListText;
    std::vector<QuestInfo> questList;
    std::vector<QuestInfo> finishQuestList;
    /// As it was when it was tapped.
    QuestInfo m_selectQuest;
    /// The pin as it was when the scene began.
    QuestPriority questPriority;
};

} // namespace grelo
