/*
 * Shows the coin of one user's fountain with a yes or no question, and on yes carries out the
 * action given to `openFor`: ask for friendship, answer that user's request, or go to their farm.
 * `openFor` fills the target, object and action, from which `InitView` picks the coin and texts
 * and `OnYes` picks the branch. Both friend commands end by hiding the window and going to the
 * "Friend" scene again, after a reply as well as after a refusal.
 */
#include "game/friends/search/fountain_icon_popup.h"

#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/friends/friend_apply.h"
#include "game/friends/requests/friend_apply_request.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

void reloadFriendScene() {
    goTo("Friend")();
}

} // namespace

FountainIconPopup::FountainIconPopup()
    : Popup({.size = {0.47535f, 0.90591f}, .depth = 5, .hidesMenu = true, .centre = {0.5f, 0.525f}}) {}

// The three fields are set before `open()`, since the view is built from them.
void FountainIconPopup::openFor(int userId, int objectId, Action action) {
    target_user_id = userId;
    objectId_ = objectId;
    action_ = action;
    open();
}

void FountainIconPopup::InitView(const View& view) {
    const AppGameData& game = AppFunc::getGameData();
    const AppItem& coin = game.getItemData(game.getFountainObjectData(objectId_).coin_id);
    // A coin without a name gets a general text, so the title is not blank.
    view.text("itemName", coin.name.empty() ? T::_("FountainConfirm#193") : coin.name, 52)
        .at(0.5f, 0.95f, Anchor::UpperCenter)
        .fitted(0.9f * view.width());
    view.item("itemImg", ItemKind::Item, coin.id).at(0.5f, 0.72f).sized(120, 120);
    const char* explain = action_ == Action::Request        ? "FountainIconPopup#FriendRequest"
                          : action_ == Action::ReplyRequest ? "FountainIconPopup#FriendReplyRequest"
                                                            : "FountainIconPopup#MoveFriendFarm";
    // The window stands a little above the screen's centre, from which the lower half is placed.
    const View lower = screenCentred();
    lower.text("explainText", T::_(explain), 55).at(0.5f, 0.5f, Anchor::UpperCenter).wrapped(0.88f * view.width());
    // Only asking for friendship has a second paragraph; the other two actions show the
    // explanation alone.
    if (action_ == Action::Request) {
        lower.text("supplementText", T::_("FountainIconPopup#FriendRequestSupplement"), 55)
            .at(0.5f, 0.35f, Anchor::UpperCenter)
            .wrapped(0.88f * view.width());
    }
    lower.yesNo(0.145f, bind(&FountainIconPopup::OnYes), bind(&Popup::Hide));
}

void FountainIconPopup::OnYes() {
    switch (action_) {
    case Action::Request: return FriendRequest();
    case Action::ReplyRequest: return FriendReplyRequest();
    case Action::VisitFarm:
        // The user and farm type are written before the scene change, so that they are in place
        // when "MainFarm" starts. `goTo` returns a callable, hence the second pair of brackets.
        AppFunc::getGameData().m_selectUserId = target_user_id;
        AppFunc::getGameData().m_selectFarmType = FarmType::Friend;
        return goTo("MainFarm")();
    }
}

void FountainIconPopup::FriendRequest() {
    // An id of 0 means that no target is set, and nothing is sent.
    if (target_user_id == 0) return;
    Command request = command("friend.request", {{"tuid", target_user_id}});
    withFriendRequestRefusals(request)
        .afterRefusal(bind([this] {
            Hide();
            AppFunc::getGameData().m_profileKind = ProfileKind::None;
            reloadFriendScene();
        }))
        .send(bind(&FountainIconPopup::getRequestCircleJoinRequest));
}

void FountainIconPopup::getRequestCircleJoinRequest(const Json& reply) {
    Hide();
    // A missing "num" counts as 0. With 3 the message is the text that takes the count; with 0 it
    // is the one without.
    const int count = reply["num"].asInt(0);
    showMessage(count >= 1 ? T::_("FriendApply#557", count) : T::_("FriendApply#558"));
    AppFunc::getGameData().m_profileKind = ProfileKind::Search;
    reloadFriendScene();
}

void FountainIconPopup::FriendReplyRequest() {
    withReplyRefusals(command("friend.reply_request", {{"tuid", target_user_id}, {"reply", 1}}))
        .afterRefusal(bind([this] {
            Hide();
            reloadFriendScene();
        }))
        .send(bind(&FountainIconPopup::getRequestReplyRequest));
}

void FountainIconPopup::getRequestReplyRequest(const Json& reply) {
    Hide();
    const int count = reply["num"].asInt(0);
    FriendStatus& own = AppFunc::getUserData().m_friendStatus;
    // `own` refers to the player's stored status, so this update is what the test below sees.
    // Without a "status" in the reply, the earlier counters decide.
    if (reply["status"]) setFriendStatus(own, reply["status"]);
    showMessage(count >= 1 ? T::_("FriendApplyRequest#572", count) : T::_("FriendApplyRequest#576"));
    // With no requests left to answer the friend list is chosen; with 2 still waiting
    // `m_friendKind` stays as it was and only the profile kind is reset.
    if (own.recv_friend_request < 1)
        AppFunc::getGameData().m_friendKind = FriendKind::FriendList;
    else
        AppFunc::getGameData().m_profileKind = ProfileKind::None;
    reloadFriendScene();
}

} // namespace grelo
