// The contact flow of the friend scene's lists, and what the request pop-ups refresh afterwards.
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/records/friends.h"
#include "game/friends/card/user_card.h"
#include "game/friends/friend_apply.h"
#include "game/friends/friend_base.h"
#include "game/friends/requests/friend_apply_request.h"
#include "game/net/command.h"
#include "game/ui/messages.h"

namespace grelo {

void FriendBase::openContact(const FriendUser& row, CardMode mode, const char* missingKey, const char* failedKey) {
    friendUserPopup_->showContact(
        row, static_cast<UserCard::State>(mode),
        {.missing = T::_(missingKey), .failed = T::_(failedKey), .after = bind([] {
                                                                     AppFunc::getGameData().m_friendKind =
                                                                         FriendKind::FriendList;
                                                                     goTo("Friend")();
                                                                 })});
}

void FriendBase::afterCancel() {
    if (AppFunc::getGameData().m_friendKind == FriendKind::ApplyConfirm) return ResetKindScene();
    AppFunc::getGameData().m_friendKind = FriendKind::Search;
    goTo("Friend")();
}

void FriendBase::afterReply() {
    if (AppFunc::getUserData().m_friendStatus.recv_friend_request <= 0) {
        AppFunc::getGameData().m_friendKind = FriendKind::FriendList;
        goTo("Friend")();
        return;
    }
    ResetKindScene();
}

} // namespace grelo
