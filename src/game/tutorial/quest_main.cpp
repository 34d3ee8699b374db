/*
 * Runs the quest list: it fetches the quests, shows those of the chosen tab and turns a tap into a
 * start, a finish or a plain look. The chosen tab lives in the shared game data and not in the
 * component. Replies to fetch, start and finish all pass through takeQuests, which replaces
 * questList and rebuilds the rows. m_selectQuest carries the chosen quest across a request, and
 * the detail pop-up opens from it once the reply has been taken in.
 */
#include "game/tutorial/quest_main.h"

#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/tutorial/quest_detail.h"
#include "game/tutorial/quest_row.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/kit/tab_strip.h"

namespace grelo {
namespace {

// A reference, so that assigning to the result changes the shared choice.
QuestKind& selectedTab() {
    return AppFunc::getGameData().m_questKind;
}

bool showsHistory() {
    return selectedTab() == QuestKind::History;
}

using AppFunc::player;

std::string emptyListText() {
    switch (selectedTab()) {
    case QuestKind::Own: return T::_("QuestMain#763", T::_("QuestMain#759"));
    case QuestKind::Couple: return T::_("QuestMain#763", T::_("QuestMain#760"));
    case QuestKind::Event: return T::_("QuestMain#763", T::_("QuestMain#761"));
    default: return T::_("QuestMain#752");
    }
}

} // namespace

QuestMain::QuestMain(const View& view, Scroller& list, float sideColumn, Callback<QuestReward> onLevelUp,
                     Handle<HelpDetail> helpPage)
    : list_(list), onLevelUp_(std::move(onLevelUp)), helpPage_(std::move(helpPage)) {
    // Has to come before setTab, which selects the strip's tab from the same value.
    if (showsHistory()) selectedTab() = QuestKind::Own;
    setTab(view);
    explainListText = view.text("explainListText", "", 56);
    auto& backBtn = view.button("backBtn", "button_096", [] { goToOwnFarm(FarmType::Single); });
    backBtn.at(1 - sideColumn, 0.937f).sound("tap");
    // Hidden until the first list reply tells whether the player has a couple farm to go to.
    coupleFarmBtn = view.button("coupleFarmBtn", "button_137", [] { goToOwnFarm(FarmType::Couple); })
                        .below(backBtn, 6)
                        .sound("tap")
                        .hidden();
}

// The list

void QuestMain::setTab(const View& view) {
    // The order must match the values of QuestKind, since the index is cast to it in OnTabTap and
    // back from it in the select below.
    const std::vector<Tab> tabs{
        {"ownTab", "tab_059"}, {"coupleTab", "tab_061"}, {"eventTab", "tab_060"}, {"historyTab", "tab_113"}};
    // Beside the list, level with its top.
    const Vec2 corner = list_->content().box().at({0, 1});
    view.add<TabStrip>("Tab", tabs, corner, bind(&QuestMain::OnTabTap), TabFlow::Down)
        .select(static_cast<int>(selectedTab()));
}

void QuestMain::OnTabTap(int index) {
    selectedTab() = static_cast<QuestKind>(index);
    setList();
}

// Finished quests are shown unfiltered, because isOnTab accepts nothing for History. A quest can
// have a row on two tabs, such as a couple quest with a near deadline on Couple and Event.
void QuestMain::setList() {
    list_->clear();
    for (const QuestInfo& quest : showsHistory() ? finishQuestList : questList) {
        if (!showsHistory() && !isOnTab(quest, selectedTab())) continue;
        buildQuestRow(list_->append("row", questRowHeight), quest, showsHistory(), bind(&QuestMain::OnListTap, quest));
    }
    // Counts rows and not quests, so a tab without any of its own gets the text even when other
    // tabs are full.
    explainListText->ChangeText(list_->length() > 0 ? "" : emptyListText());
}

void QuestMain::fetch() {
    // A refusal empties the list and shows its empty text; any other failure leads back to the
    // title.
    command("quest.list")
        .whenRefused(bind([this] { takeQuests({}, -1); }))
        .otherwise(T::_("QuestMain#1364"), goTo("Title"))
        .send(bind(&QuestMain::getRequestQuestList));
}

void QuestMain::getRequestQuestList(const Json& reply) {
    player().part = reply["part"].asInt(player().part);
    // Set before takeQuests, whose setList reads it when the history tab is chosen.
    finishQuestList = readQuestHistory(reply["finish_quests"]);
    coupleFarmBtn->show(player().coupleIdx >= 0);
    takeQuests(reply, -1);
    // Goes the same way as a tap, so a pinned quest that is new gets started and a cleared one
    // gets finished.
    if (const QuestInfo* pinned = getPriorityQuest(questList, questPriority.getId())) select(*pinned);
}

void QuestMain::takeQuests(const Json& reply, int finishId) {
    questList.clear();
    setQuestInfo(questList, reply["quests"], finishId);
    setList();
}

// One quest

void QuestMain::OnListTap(QuestInfo quest) {
    // The quest is taken by value, so it stays usable while setList clears the row whose tap is
    // being handled.
    const auto listed = std::ranges::find(questList, quest.id, &QuestInfo::id);
    if (!showsHistory() && listed != questList.end() && isUnread(quest, player().part)) {
        constexpr int read = 1;
        // Status 1 has no unread digit for either spouse: 11 becomes 1, and 1 / 10 % 10 is 0. A
        // quest whose started field is 0 still counts as new in select.
        quest.status = listed->status = read;
        // Read before the rows are cleared and put back afterwards, so the list stays where it was
        // tapped.
        const float offset = list_->offset();
        setList();
        list_->scrollTo(offset);
    }
    // A finished quest is just shown; going through select could send a finish request for it
    // again.
    if (!showsHistory()) return select(quest);
    m_selectQuest = std::move(quest);
    setQuestDetailPopup();
}

void QuestMain::select(const QuestInfo& quest) {
    // Copied before any request, since the quest may be an element of questList, which the reply
    // replaces.
    m_selectQuest = quest;
    switch (stateOf(quest)) {
    case QuestState::New: return questStart();
    case QuestState::InProgress: return setQuestDetailPopup();
    case QuestState::Cleared: return questFinish();
    }
}

Command QuestMain::questCommand(const char* api) {
    // Or else the fetch would open a refused pinned quest again, for ever.
    const Action forgetPin = bind([this] {
        // A pin on another quest is kept, and the fetch that follows may open that one.
        if (questPriority.getId() == m_selectQuest.id) questPriority.setId(QuestPriority::NOT_PRIORITY_ID);
    });
    return command(api, {{"qid", m_selectQuest.id}, {"list", 1}})
        .whenRefused(forgetPin)
        .afterRefusal(bind(&QuestMain::fetch));
}

void QuestMain::questStart() {
    questCommand("quest.start")
        .refusal(1, T::_("QuestMain#1447"))
        .refusal(3, T::_("QuestMain#1450"))
        .otherwise(T::_("QuestMain#1453"))
        .send(bind(&QuestMain::getRequestQuestStart));
}

void QuestMain::getRequestQuestStart(const Json& reply) {
    takeTutorialTasks(reply);
    takeQuests(reply, -1);
    // m_selectQuest still holds the state from before the start, which is how the pop-up knows to
    // greet a new quest.
    setQuestDetailPopup();
}

void QuestMain::questFinish() {
    questCommand("quest.finish")
        .refusal(1, T::_("QuestMain#1576"))
        .refusal(2, T::_("QuestMain#1579"))
        .refusal(3, T::_("QuestMain#1582"))
        .otherwise(T::_("QuestMain#1585"))
        .send(bind(&QuestMain::getRequestQuestFinish));
}

void QuestMain::getRequestQuestFinish(const Json& reply) {
    // The reward reaches the stores before the rows are rebuilt, but the level-up shows wait for
    // the pop-up's end button.
    const QuestReward reward = takeQuestReward(m_selectQuest, reply);
    takeQuests(reply, m_selectQuest.id);
    setQuestDetailPopup(reward);
}

void QuestMain::setQuestDetailPopup(QuestReward reward) {
    using enum QuestDetail::Opener;
    // The callback keeps its own copy of the reward. Leaving by the quest's link does not run it,
    // so the level-up shows are skipped then.
    appManager().questDetail->openFor(m_selectQuest, showsHistory() ? History : List, bind([this, reward] {
                                          if (reward.levelUp || reward.coupleLevelUp) onLevelUp_(reward);
                                      }),
                                      helpPage_);
}

} // namespace grelo
