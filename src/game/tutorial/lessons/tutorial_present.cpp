/*
 * Plays a lesson that sends a crop to a sample friend and then shows the friend list with the
 * result. startView builds the list and opens the first dialogue, and the steps lead from the
 * friend's row to the card, the present screen, the confirmation and back. friendList and
 * addFriendship carry the state between them: openConfirm stores what the crop brings, and
 * Scene_060 writes it into the friend's row. Index 1 is the receiver throughout.
 */
#include "game/tutorial/lessons/tutorial_present.h"

#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/friends/card/user_card.h"
#include "game/friends/presents/friend_present.h"
#include "game/tutorial/driver/arming.h"
#include "game/tutorial/driver/tuto_common_popup.h"
#include "game/tutorial/driver/tutorial_base.h"
#include "game/tutorial/lessons/lesson_controls.h"
#include "game/tutorial/lessons/lesson_users.h"
#include "game/tutorial/screens/tuto_friend_list.h"
#include "game/tutorial/screens/tuto_present_confirm.h"
#include "game/ui/messages.h"

namespace grelo {

TutorialPresent::TutorialPresent(TutorialBase& base)
    : TutorialScript(base, TutorialKind::Tuto_Present, Scene_999, Wait) {}

void TutorialPresent::InitFriendUserList() {
    friendList = lessonFriends(false, T::_("TutorialPresent#527"), T::_("TutorialPresent#537"));
    // Reset with the list, so that a new run does not start with the gain of the last one.
    addFriendship = 0;
}

void TutorialPresent::startView() {
    InitFriendUserList();
    showFriendList(friendList);
    dialogue(0, Scene_010, AppDefine::PRESENT_NAME());
    // The same kind that openConfirm hands to the confirmation with the chosen item.
    AppFunc::getGameData().m_warehouseKind = WarehouseKind::Crop;
}

// The present goes to the first sample friend, whatever the player's sex.
std::vector<TutorialStep> TutorialPresent::steps() {
    Arming& arming = parentBase.arming();
    // Scene_000 has nothing to do, because startView has already opened the first dialogue and
    // named Scene_010 as the scene after it.
    return {
        {Scene_000, bind([] {})},
        {Scene_010, bind([this] {
             closeDialogue();
             armFriendRow(friendList, 1, Scene_020);
         }),
         true},
        {Scene_020, bind([this] {
             armCardButton(CardButton::PresentBtn, Scene_020, [this] {
                 openPresent();
                 scene = Scene_030;
             });
         })},
        {Scene_030, bind([this] {
             parentBase.tutoFriendListPopup->Hide();
             parentBase.tutoFriendList->setActive(false);
             dialogue(30, Scene_040, AppDefine::PRESENT_NAME());
         })},
        {Scene_040, bind([this, &arming] {
             closeDialogue();
             // The holdings come a frame after the screen.
             GUI3DTextureBase* cell = parentBase.tutoFriendPresent->cellWidget(0);
             // With no cell there is nothing to arm, so the scene is tried again instead of
             // leaving the player without a control to tap.
             if (!cell) return retry(Scene_040);
             arming.arm(*cell, CursorPlace::Corner, [this] {
                 openConfirm();
                 scene = Scene_050;
             });
         }),
         true},
        {Scene_050, bind([this, &arming] {
             TutoFriendPresentConfirm& confirm = *parentBase.tutoFriendPresentConfirm;
             GUI3DTextureBase* yes = confirm.yesButton();
             if (!yes) return retry(Scene_050);
             // The name is copied into the action now, so the message at the tap does not depend
             // on what the confirmation holds by then.
             arming.arm(
                 *yes, CursorPlace::Corner,
                 [this, name = confirm.target().name] {
                     showMessage(T::_("TutoFriendPresentConfirm#634", name, AppDefine::PRESENT_NAME()));
                     scene = Scene_060;
                 },
                 "ok");
         })},
        {Scene_060, bind([this] {
             parentBase.tutoFriendPresentConfirm->Hide();
             parentBase.tutoFriendPresent->setActive(false);
             FriendUser& given = friendList.at(1);
             // The gain replaces the old value and is not added to it: an addFriendship of 30
             // leaves the row at 30. Both fields are written before showFriendList, so the list
             // comes up with the new friendship and with the present already given.
             given.friendship = addFriendship;
             given.presentStatus = 0;
             showFriendList(friendList);
             dialogue(60, Scene_070, AppDefine::PRESENT_NAME());
         })},
        {Scene_070, bind([this] {
             // The last words go at once, not with a slide.
             parentBase.tutoPopup->setActive(false);
             parentBase.tutoFriendList->armBack([this] { scene = Scene_999; });
         }),
         true},
    };
}

void TutorialPresent::openPresent() {
    FriendPresent& present = *parentBase.tutoFriendPresent;
    // The receiver is set before the screen opens. openConfirm later reads it back through
    // target(), so the confirmation names the same friend.
    present.SetInfo(friendList.at(1).getUserStatus());
    present.open();
    darkenControls(parentBase.arming(), present.node(),
                   {"sortBtn", "filSeedBtn", "filProduceBtn", "keywordBtn", "backBtn", "multiplePresentsBtn"});
}

void TutorialPresent::openConfirm() {
    const std::vector<GridCell> shown = parentBase.tutoFriendPresent->shownCells();
    // With no cell on show there is no item to confirm, and front() on an empty vector would be
    // undefined.
    if (shown.empty()) return;
    const GridCell& first = shown.front();
    TutoFriendPresentConfirm& confirm = *parentBase.tutoFriendPresentConfirm;
    confirm.setItem(parentBase.tutoFriendPresent->target(), first.itemId, WarehouseKind::Crop, first.num, first.rank);
    // friendship() is asked only after setItem, since the gain belongs to the item, number and
    // rank just set. Scene_060 needs it after the confirmation has been hidden.
    addFriendship = confirm.friendship();
    confirm.open();
    // Both buttons are darkened, yesBtn too; Scene_050 then arms yesBtn alone.
    darkenControls(parentBase.arming(), confirm.node(), {"yesBtn", "noBtn"});
}

} // namespace grelo
