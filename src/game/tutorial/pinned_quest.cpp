/*
 * Runs the farm's button for the pinned quest. A push without a pin toggles a call-out; with one,
 * it covers the farm, fetches the quest list and opens the detail if the quest is still in
 * progress. Otherwise dropPin forgets the pin and the call-out gives the reason. The icon's face
 * follows the saved pin, so showIcon has to run after the pin changes.
 */
#include "game/tutorial/pinned_quest.h"

#include "game/core/text.h"
#include "game/data/quest_priority.h"
#include "game/farm/farm_screen.h"
#include "game/net/command.h"
#include "game/tutorial/quest_detail.h"
#include "game/tutorial/quest_rules.h"
#include "game/ui/app_manager.h"

namespace grelo {
namespace {

// Zero is a valid quest id; only a negative one means that nothing is pinned.
bool hasPin() {
    return QuestPriority::savedId() >= 0;
}

} // namespace

void PinnedQuest::InitView(const View& view, GUI3DTextureBase& icon) {
    // Kept before showIcon, which works on icon_.
    icon_ = icon;
    showIcon();
    clipExplainObj = view.picture("clipExplainObj", "window_045").leftOf(icon).moved(0, -24).layer(LayerName::PopUp);
    const View balloon = clipExplainObj->inside();
    // The text wraps at 86 percent of the balloon's width: at 430 for a balloon 500 wide.
    clipExplainText = balloon.text("clipExplainText", "", 42).wrapped(0.86f * balloon.width());
    clipExplainText->aligned(TextAlignment::Left).at(0.48f, 0.5f);
    hideCallOut();
}

void PinnedQuest::showIcon() {
    icon_->changeFaces(hasPin() ? "button_443" : "button_444");
    icon_->node().name = hasPin() ? "questPriority" : "questPriorityInvalid";
}

void PinnedQuest::hideCallOut() {
    // Does nothing as long as InitView has not made the call-out.
    if (clipExplainObj) clipExplainObj->hide();
}

void PinnedQuest::OnPush() {
    if (!hasPin()) return questPriorityExplanation(T::_("FarmRightGUI#999"));
    parentFarm.cover();
    command("quest.list")
        .otherwise(T::_("FarmRightGUI#1500"), goTo("Title"))
        .send(bind(&PinnedQuest::getRequestQuestList));
}

void PinnedQuest::getRequestQuestList(const Json& reply) {
    std::vector<QuestInfo> questList;
    setQuestInfo(questList, reply["quests"]);
    // The pin was let go while the list was on its way.
    if (questPriority().getId() < 0) return dropPin("error");
    const QuestInfo* quest = getPriorityQuest(questList, questPriority().getId());
    if (!quest) return dropPin(T::_("FarmRightGUI#1015"));
    if (stateOfStatus(quest->status) != QuestState::InProgress) return dropPin(T::_("FarmRightGUI#1006"));
    appManager().questDetail->openFor(*quest, QuestDetail::Opener::Pin, bind(&PinnedQuest::afterDetail));
}

void PinnedQuest::afterDetail() {
    parentFarm.reloadAfterQuest();
}

void PinnedQuest::dropPin(std::string reason) {
    // The pin is cleared and saved first, because questPriorityExplanation ends in showIcon, which
    // reads the saved id.
    questPriority().setId(QuestPriority::NOT_PRIORITY_ID);
    questPriority().saveData();
    parentFarm.uncover();
    questPriorityExplanation(std::move(reason));
}

void PinnedQuest::questPriorityExplanation(std::string text) {
    clipExplainText->ChangeText(std::move(text));
    // Each call turns the call-out over: with nothing pinned, the first push shows it and the
    // second hides it.
    clipExplainObj->show(!clipExplainObj->isShown());
    showIcon();
}

} // namespace grelo
