/*
 * Runs a lesson as a table of steps keyed by number. setActive builds the table, the skip button
 * and the first screen; after that, whoever writes `scene` chooses the row that onStep runs. The
 * helpers below raise dialogues or arm controls whose taps write the next step.
 */
#include "game/tutorial/driver/tutorial_script.h"

#include <algorithm>

#include "game/core/layers.h"
#include "game/core/text.h"
#include "game/friends/card/user_card.h"
#include "game/tutorial/driver/arming.h"
#include "game/tutorial/driver/tuto_common_popup.h"
#include "game/tutorial/driver/tutorial_base.h"
#include "game/tutorial/screens/tuto_friend_list.h"
#include "game/ui/loading.h"

namespace grelo {

TutorialScript::TutorialScript(TutorialBase& base, TutorialKind kind, int end, int wait)
    : scene(wait), kind(kind), end(end), wait(wait), parentBase(base) {
    node().setActive(false);
}

void TutorialScript::setActive(bool isActive) {
    // The old view goes in both cases, so activating twice rebuilds it instead of stacking a
    // second one.
    if (GUI) GUI.node().destroy();
    GUI = {};
    table_.clear();
    node().setActive(isActive);
    if (!isActive) return;

    GUI = View(node().addChild("GUI"));
    // In front of every tutorial screen, and free of the arming, so that the player may leave at any time.
    skipBtn = GUI.button("skipBtn", "button_227", bind(&TutorialScript::OnSkip))
                  .scaled(1.1f)
                  .at(1, 0, Anchor::LowerRight)
                  .depth(-4)
                  .sound("tap");
    parentBase.arming().setFree(skipBtn->node());
    // Read after placement, so that it holds the corner's height.
    skipY_ = skipBtn->node().position.y;
    table_ = steps();
    // Appended last, and the search takes the first match, so a lesson's own row numbered `end`
    // would replace the report.
    table_.push_back({end, bind([this] {
                          showSkip(false);
                          beforeReport();
                          parentBase.gerServerTutoEnd();
                      })});
    startView();
    showSkip(false);
    CommonFunc::loadScreenIndicator(false);
}

void TutorialScript::OnSkip() {
    TutoSkipPop& question = *parentBase.tutoSkipPop;
    question.setActive(true);
    question.setInfo(kind);
    question.Rise();
}

// Measured from the corner and not from the current height, so repeated calls do not add up.
void TutorialScript::liftSkip(float by) {
    if (skipBtn) skipBtn->node().position.y = skipY_ + by;
}

void TutorialScript::onStep() {
    const auto row = std::ranges::find(table_, scene, &TutorialStep::scene);
    if (scene == wait || row == table_.end()) return;
    // Reset before the action, because the action may write `scene` itself: retry(30) inside step
    // 30 must leave 30 standing for the next frame. The skip button is set first for the same
    // reason.
    scene = wait;
    showSkip(row->skip);
    row->action();
}

void TutorialScript::onDestroy() {
    if (GUI) GUI.node().destroy();
}

void TutorialScript::showSkip(bool shown) {
    if (skipBtn) skipBtn->show(shown);
}

void TutorialScript::dialogue(int step, int next, const std::string& fill) {
    const TutoDialogueRow* row = findDialogue(kind, step);
    // Without a row no window rises, and the lesson stays at its wait.
    if (!row) return;
    TutoCommonPopup& popup = *parentBase.tutoPopup;
    popup.setActive(true);
    popup.setChangeScenePro(*row, next, {fill.empty() ? T::_(row->key) : T::_(row->key, fill), "", "", ""});
    popup.Rise();
}

void TutorialScript::retry(int step) {
    showSkip(true);
    scene = step;
}

void TutorialScript::closeDialogue() {
    parentBase.tutoPopup->Hide();
}

void TutorialScript::armCardButton(CardButton which, int step, Action onTap) {
    UserCard& card = *parentBase.tutoFriendListPopup;
    GUI3DTextureBase* button = card.columnButton(which);
    if (!button) {
        card.Hide();
        return retry(step);
    }
    button->setEnabled(true);
    parentBase.arming().arm(*button, CursorPlace::MirroredPopup, std::move(onTap));
}

// The tap uses `friends` by reference, so the list must outlive the arming; a row outside it
// throws at the tap.
void TutorialScript::armFriendRow(std::vector<FriendUser>& friends, int row, int next) {
    parentBase.tutoFriendList->armRow(row, [this, &friends, row, next] {
        FriendUser& friendRecord = friends.at(static_cast<std::size_t>(row));
        friendRecord.friendState = 1;
        friendRecord.goodStatus = 1;
        parentBase.tutoFriendListPopup->openAsIs(friendRecord, UserCard::State::Friend);
        scene = next;
    });
}

void TutorialScript::showFriendList(std::vector<FriendUser>& friends) {
    TutoFriendList& list = *parentBase.tutoFriendList;
    list.setActive(true);
    list.showFriends(friends);
}

} // namespace grelo
