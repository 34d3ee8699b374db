/*
 * Asks the player to confirm the end of a friendship, sends the command and tells the host how it
 * went. The user set beforehand supplies both the name in the texts and the id in the command. A
 * refusal and a success each close the pop-up first and then call their own host action.
 */
#include "game/friends/removal/friend_remove.h"

#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/net/command.h"
#include "game/ui/messages.h"

namespace grelo {

FriendRemove::FriendRemove(Host host)
    : Popup({.size = {0.47535f, 0.87291f}, .depth = 5, .hidesMenu = true}), host_(std::move(host)) {}

void FriendRemove::SetInfo(const UserStatus& user) {
    userStatus_ = user;
}

void FriendRemove::InitView(const View& view) {
    const float width = 0.88f * view.width();
    view.text("title", T::_("FriendRemove#220"), 60).at(0.5f, 0.92f).bold();
    view.text("explain2", T::_("FriendRemove#236", userStatus_.name), 54)
        .at(0.5f, 0.73f, Anchor::UpperCenter)
        .verbatim()
        .spaced(1.2f)
        .wrapped(width);
    view.text("explainObj", T::_("FriendRemove#251"), 50)
        .at(0.5f, 0.35f, Anchor::UpperCenter)
        .spaced(1.2f)
        .wrapped(width);
    view.yesNo(0.15f, bind(&FriendRemove::OnYes), bind(&FriendRemove::Hide));
}

// The pop-up stays until the reply, behind the wait overlay, so that it cannot be sent twice.
void FriendRemove::OnYes() {
    command("friend.leave", {{"tuid", userStatus_.id}})
        .refusal(1, T::_("FriendRemove#470"))
        .refusal(2, T::_("FriendRemove#473"))
        .otherwise(T::_("FriendRemove#476"))
        .afterRefusal(bind([this] {
            Hide();
            host_.afterRefusal();
        }))
        .send(bind(&FriendRemove::getRequestFriendLeave));
}

// The host and the user's name are still read after Hide, so the pop-up object must outlive its
// closing. The profile kind is cleared before the host is told, because the host then loads the
// user's screen again.
void FriendRemove::getRequestFriendLeave(const Json&) {
    Hide();
    showMessage(T::_("FriendRemove#449", userStatus_.name));
    AppFunc::getGameData().m_friendUserProfileKind = FriendUserProfileKind::None;
    host_.afterRemoval();
}

} // namespace grelo
