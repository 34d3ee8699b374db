/*
 * Plays a lesson that finds users by a condition, asks one of them to be a friend, then accepts a
 * request from another. In many cases two scenes belong together: the first sets up a screen and
 * opens a dialogue, the second closes it and hands over an action that writes the next scene. The
 * scenes share the sample lists: Scene_060 cuts the search results down, and what is left feeds
 * both the request list and the last friend list, so the scenes depend on their order. Scene_999
 * ends the table without a step of its own.
 */
#include "game/tutorial/lessons/tutorial_friend_entry.h"

#include <fmt/format.h>

#include "engine/base/fault.h"
#include "game/core/define_names.h"
#include "game/friends/card/user_card.h"
#include "game/friends/friend_apply.h"
#include "game/friends/requests/friend_apply_request.h"
#include "game/friends/search/friend_search_entry.h"
#include "game/menu/short_menu_main.h"
#include "game/tutorial/driver/arming.h"
#include "game/tutorial/driver/tutorial_base.h"
#include "game/tutorial/screens/sample_users.h"
#include "game/tutorial/screens/tuto_friend_list.h"
#include "game/tutorial/screens/tuto_user_lists.h"
#include "game/ui/widgets/texture_widget.h"

namespace grelo {
namespace {

/// The choice of the unmarried among the search conditions.
constexpr int unmarriedChoice = 2;

// Looks through inactive nodes too, so a control can be fetched before its part of the pop-up is
// active. A name that is missing, or that belongs to something other than a texture widget, throws
// a Fault naming the screen and the control, so callers get a usable reference and need no check.
GUI3DTextureBase& control(Component& screen, std::string_view name) {
    Node* found = screen.node().FindDeep(name, Node::IncludeInactive);
    auto* widget = found ? found->get<GUI3DTextureBase>() : nullptr;
    if (!widget) throw Fault(fmt::format("{} has no control {}", screen.node().name, name));
    return *widget;
}

} // namespace

TutorialFriendEntry::TutorialFriendEntry(TutorialBase& base)
    : TutorialScript(base, TutorialKind::Tuto_Friend_Entry, Scene_999, Wait) {}

Action TutorialFriendEntry::to(int next) {
    // `next` is captured by value, because the action runs long after this call has returned.
    return bind([this, next] { scene = next; });
}

void TutorialFriendEntry::startView() {
    // Both lists outlive a run. Without the clearing, the push_back in Scene_130 would leave a
    // second run with two requests instead of one.
    searchDummyList.clear();
    requestDummyList.clear();
    parentBase.tutoFriendList->setActive(true);
    parentBase.tutoFriendList->setTutoFriendEntry000();
}

// Serves both the request to be sent and the one to be answered: any pop-up with SetInfo and open
// will do.
template <class Popup>
void TutorialFriendEntry::armCardRequest(Popup& popup, int next) {
    UserCard& card = *parentBase.tutoFriendListPopup;
    parentBase.arming().arm(control(card, "thirdBtn"), CursorPlace::Popup, bind([this, &card, &popup, next] {
                                // The card's user is read at the tap, not when the button is
                                // armed, so it is the user the card holds at that moment. The
                                // pop-up is filled before it opens.
                                popup.SetInfo(card.userData().getUserStatus());
                                popup.open();
                                scene = next;
                            }));
}

std::vector<TutorialStep> TutorialFriendEntry::steps() {
    // These references name objects held by the base, not locals of this function, so the actions
    // below may capture them by reference and still use them after steps() has returned.
    TutorialBase& base = parentBase;
    TutoFriendList& list = *base.tutoFriendList;
    TutoFriendSearch& search = *base.tutoFriendSearch;
    TutoFriendApplyReply& requests = *base.tutoFriendApplyReply;
    FriendSearchEntry& conditions = *base.tutoFriendSearchEntry;
    UserCard& card = *base.tutoFriendListPopup;
    FriendApply& apply = *base.tutoFriendApply;
    FriendApplyRequest& answer = *base.tutoFriendApplyRequest;
    // Wraps the action of a scene that follows a dialogue, so that the dialogue is closed before
    // the next control is offered.
    const auto closed = [this](Action then) {
        // `then` is moved into the new action, since the parameter itself is gone once this lambda
        // returns.
        return bind([this, then = std::move(then)] {
            closeDialogue();
            then();
        });
    };
    return {
        {Scene_000, bind([this] { dialogue(0, Scene_005, AppDefine::PRESENT_NAME()); })},
        {Scene_005, closed(bind([this, &list] { list.setTutoFriendEntry005(to(Scene_010)); })), true},
        {Scene_010, bind([this, &list, &search] {
             list.setActive(false);
             searchDummyList = InitSearchDummyData();
             search.setActive(true);
             search.setTutoFriendEntry010(searchDummyList);
             // The first argument follows the number in the scene's name, not the enumerator's
             // value: Scene_010 is the third enumerator and has the value 2.
             dialogue(10, Scene_020);
         })},
        {Scene_020, closed(bind([this, &search] { search.setTutoFriendEntry020(to(Scene_030)); })), true},
        {Scene_030, bind([this, &conditions] {
             // The pop-up takes the whole height, the menu's bar included.
             parentBase.shortMenu->shortMenuViewActive(false);
             conditions.setActive(true);
             conditions.Rise();
             // Nothing is chosen yet, whatever the player chose in the friend scene.
             for (int i = 0; i < 4; ++i) control(conditions, fmt::format("radio{}", i)).ChangeTexture(0);
             dialogue(30, Scene_040);
         })},
        {Scene_040, closed(bind([this, &conditions] {
             // With unmarriedChoice at 2 this is "radio2", the third of the four buttons radio0 to
             // radio3 that Scene_030 has just cleared.
             GUI3DTextureBase& unmarried = control(conditions, fmt::format("radio{}", unmarriedChoice));
             parentBase.arming().arm(unmarried, CursorPlace::Popup, bind([this, &unmarried] {
                                         unmarried.ChangeTexture(1);
                                         scene = Scene_050;
                                     }));
         }))},
        {Scene_050, bind([this, &conditions] {
             parentBase.arming().arm(control(conditions, "searchBtn"), CursorPlace::Popup, to(Scene_060), "ok");
         })},
        {Scene_060, bind([this, &conditions, &search] {
             // Undoes the hiding of the menu's bar in Scene_030. It is set before Hide, so that it
             // is in place when the closing begins.
             conditions.afterClose = bind([this] { parentBase.shortMenu->shortMenuViewActive(true); });
             conditions.Hide();
             // The married two do not meet the condition.
             searchDummyList.pop_back();
             // Two entries go here and Scene_130 still calls back() on the rest, so
             // InitSearchDummyData has to give at least three users, with the married two at the
             // end.
             searchDummyList.pop_back();
             search.setTutoFriendEntry060(searchDummyList);
             dialogue(60, Scene_070);
         })},
        {Scene_070, closed(bind([this, &search] { search.setTutoFriendEntry070(to(Scene_080)); })), true},
        {Scene_080, bind([this, &apply] { armCardRequest(apply, Scene_090); })},
        {Scene_090, bind([this, &card, &apply] {
             // The card stays behind the request pop-up until this scene, because the tap that
             // opened the pop-up only changed the scene.
             card.Hide();
             parentBase.arming().arm(control(apply, "yesBtn"), CursorPlace::Standard, to(Scene_100), "ok");
         })},
        {Scene_100, bind([this, &apply] {
             apply.Hide();
             dialogue(100, Scene_105);
         })},
        {Scene_105, closed(bind([this, &search] { search.setTutoFriendEntry105(to(Scene_110)); })), true},
        {Scene_110, bind([this, &search, &list] {
             search.setActive(false);
             list.setActive(true);
             // Puts the friend list into the same state as startView did, before the way to the
             // requests is shown.
             list.setTutoFriendEntry000();
             dialogue(110, Scene_120);
         })},
        {Scene_120, closed(bind([this, &list] { list.setTutoFriendEntry120(to(Scene_130)); })), true},
        {Scene_130, bind([this, &list, &requests] {
             list.setActive(false);
             // The one who asks is not the one whom the player asked.
             requestDummyList.push_back(searchDummyList.back());
             requests.setActive(true);
             requests.setTutoFriendEntry130(requestDummyList);
             dialogue(130, Scene_140);
         })},
        {Scene_140, closed(bind([this, &requests] { requests.setTutoFriendEntry140(to(Scene_150)); })), true},
        {Scene_150, bind([this, &answer] { armCardRequest(answer, Scene_160); })},
        {Scene_160, bind([this, &card, &answer] {
             card.Hide();
             parentBase.arming().arm(control(answer, "yesBtn"), CursorPlace::Popup, to(Scene_170), "ok");
         })},
        {Scene_170, bind([this, &answer, &requests] {
             answer.Hide();
             requests.setTutoFriendEntry170();
             dialogue(170, Scene_180);
         })},
        {Scene_180, closed(bind([this, &requests] { requests.setTutoFriendEntry180(to(Scene_190)); })), true},
        {Scene_190, bind([this, &requests, &list] {
             requests.setActive(false);
             list.setActive(true);
             // The friend list is given the users left of the search, among them the one whose
             // request was accepted, and not requestDummyList.
             list.setTutoFriendEntry190(searchDummyList);
             dialogue(190, Scene_200);
         })},
        {Scene_200, closed(bind([this, &list] { list.armBack(to(Scene_999)); })), true},
    };
}

} // namespace grelo
