#include "game/friends/card/card_popups.h"

#include "game/contests/yells/ranking_yell_manager.h"
#include "game/couple/pending_divorce_popup.h"
#include "game/friends/card/user_card.h"
#include "game/friends/friend_apply.h"
#include "game/friends/requests/friend_apply_request.h"
#include "game/home/gifts/present_interval_send.h"

namespace grelo {

CardPopups CardPopups::spawn(Node& popups, Handle<UserCard> card, CardPopupsHost host) {
    // While the card is open, closing the forced present leaves the menu hidden for it.
    CardPopups made;
    made.presentIntervalSend = popups.spawn<PresentIntervalSend>(
        PresentIntervalSend::OBJECT_NAME, PresentIntervalSend::Host{.cardIsOpen = [card = std::move(card)] {
            return card && card->node().activeSelf();
        }});
    made.proposals = ProposalPopups::spawn(popups, std::move(host.proposals));
    made.divorces = DivorcePopups::spawn(popups, std::move(host.divorces));
    popups.spawn<PendingDivorcePopup>("DivorceApplyConfirm", PendingDivorcePopup::Side::Applicant);
    popups.spawn<PendingDivorcePopup>("DivorceInviteRequest", PendingDivorcePopup::Side::Partner);
    made.apply = popups.spawn<FriendApply>(
        "FriendApply", FriendApply::Host{.afterRequest = host.afterRequest, .afterRefusal = host.afterRefusal});
    made.applyConfirm = popups.spawn<FriendApplyConfirm>(
        "FriendApplyConfirm",
        FriendApplyConfirm::Host{.afterCancel = host.afterCancel, .afterRefusal = host.afterRefusal});
    made.applyRequest = popups.spawn<FriendApplyRequest>(
        "FriendApplyRequest",
        FriendApplyRequest::Host{.afterReply = host.afterReply, .afterRefusal = host.afterRefusal});
    // The card's room yells; these scenes have no menu of their own for the yell pop-ups to hide.
    RankingYellManager::instance().Setup(popups);
    return made;
}

} // namespace grelo
