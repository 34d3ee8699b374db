/*
 * Plays a lesson in which the player writes on a sample friend's board and then sees the friend
 * list again. startView builds the list and opens the first dialogue, so Scene_000 is empty. The
 * board reports back through two callbacks set in Scene_030: `posted` moves the lesson on, and
 * `empty` offers the write button again. Until a topic is posted, armWrite keeps that button
 * working. The friend at index 1 owns the board and gains the friendship.
 */
#include "game/tutorial/lessons/tutorial_write_comment.h"

#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/friends/card/user_card.h"
#include "game/tutorial/driver/arming.h"
#include "game/tutorial/driver/tuto_common_popup.h"
#include "game/tutorial/driver/tutorial_base.h"
#include "game/tutorial/lessons/lesson_controls.h"
#include "game/tutorial/lessons/lesson_users.h"
#include "game/tutorial/screens/tuto_board.h"
#include "game/tutorial/screens/tuto_friend_list.h"

namespace grelo {

TutorialWriteComment::TutorialWriteComment(TutorialBase& base)
    : TutorialScript(base, TutorialKind::Tuto_BBS_Comment, Scene_999, Wait) {}

void TutorialWriteComment::InitFriendUserList() {
    // Unlike the present lesson, this one asks for the player's last login in the first row.
    friendList = lessonFriends(true, T::_("TutorialWriteComment#491"), T::_("TutorialWriteComment#501"));
}

void TutorialWriteComment::startView() {
    InitFriendUserList();
    showFriendList(friendList);
    dialogue(0, Scene_010);
}

// The board is the first sample friend's.
std::vector<TutorialStep> TutorialWriteComment::steps() {
    Arming& arming = parentBase.arming();
    return {
        {Scene_000, bind([] {})},
        {Scene_010, bind([this] {
             closeDialogue();
             armFriendRow(friendList, 1, Scene_020);
         }),
         true},
        {Scene_020, bind([this] { armCardButton(CardButton::BBSBtn, Scene_020, [this] { scene = Scene_030; }); })},
        {Scene_030, bind([this] {
             parentBase.tutoFriendListPopup->Hide();
             parentBase.tutoFriendList->setActive(false);
             BBSMain::Sample board = sampleBoard(friendList.at(1));
             board.posted = bind([this] {
                 // armWrite has left the write button armed again after the last tap, so it is
                 // disarmed here; otherwise the keyboard could still be opened once the topic is
                 // written.
                 parentBase.arming().disarm();
                 scene = Scene_050;
             });
             // The tap that opened the keyboard hid the cursor, so it is brought back to point at
             // the button once more.
             board.empty = bind([this] { armWrite(true); });
             // Both callbacks must be set before this line, as the board is moved away and not
             // used again here.
             parentBase.tutoBBS->showSample(std::move(board));
             darkenControls(parentBase.arming(), parentBase.tutoBBS->node(),
                            {"updateBtn", "writeBtn", "fixedPhraseBtn", "friendBtn", "profileBtn0"});
             dialogue(30, Scene_040, friendList.at(1).name);
         })},
        {Scene_040, bind([this] {
             closeDialogue();
             armWrite(true);
         }),
         true},
        // Nothing to wait for: the topic is written.
        {Scene_050, bind([this] { scene = Scene_060; }), true},
        {Scene_060, bind([this] { dialogue(60, Scene_070, AppDefine::PRESENT_NAME()); })},
        {Scene_070, bind([this, &arming] {
             GUI3DTextureBase* friendBtn = parentBase.tutoBBS->friendButton();
             if (!friendBtn) return retry(Scene_070);
             // Stands after the check for the button, so that repeated tries do not add the 2
             // again: a friendship of 10 ends at 12 however often the scene was retried.
             if (friendList.size() >= 3) friendList[1].friendship += 2;
             closeDialogue();
             arming.arm(*friendBtn, CursorPlace::MirroredPopup, [this] { scene = Scene_080; });
         }),
         true},
        {Scene_080, bind([this] {
             parentBase.tutoBBS->setActive(false);
             // Shows the list only now, after Scene_070 has raised the friendship, so the row
             // comes up with the new value.
             showFriendList(friendList);
             parentBase.tutoFriendList->armBack([this] { scene = Scene_999; });
         }),
         true},
    };
}

void TutorialWriteComment::armWrite(bool withCursor) {
    GUI3DTextureBase* write = parentBase.tutoBBS->writeButton();
    if (!write) return;
    Arming& arming = parentBase.arming();
    arming.arm(*write, CursorPlace::Popup, [this] {
        // The button is armed again before the keyboard opens. The other way round, a `posted`
        // that ran within OnWrite would have its disarm undone. The cursor stays away this time,
        // as the player has already found the button.
        armWrite(false);
        parentBase.tutoBBS->OnWrite();
    });
    // Has to follow arm, which is given a place for the cursor.
    if (!withCursor) arming.hideCursor();
}

} // namespace grelo
