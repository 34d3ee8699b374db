/*
 * Creates a scene's proposal pop-ups under one node and returns their handles together.
 */
#include "game/couple/proposal/proposal_popups.h"

#include "game/couple/proposal/engage_show.h"
#include "game/couple/proposal/propose_answer.h"
#include "game/couple/proposal/propose_invite.h"

namespace grelo {

ProposalPopups ProposalPopups::spawn(Node& popups, ProposalHost host) {
    ProposalPopups made;
    made.engageShow = popups.spawn<EngageShow>("EngageShow");
    // The show is made first so that its handle is already in the host when the pop-ups receive
    // it. ProposeRemainingPopup needs no host.
    host.engageShow = made.engageShow;
    made.invite = popups.spawn<ProposeInvite>("ProposeInvite", host);
    made.remaining = popups.spawn<ProposeRemainingPopup>("ProposeRemainingPopup");
    made.pending = popups.spawn<ProposeInviteConfirm>("ProposeInviteConfirm", host);
    made.request = popups.spawn<ProposeRequest>("ProposeRequest", host);
    return made;
}

} // namespace grelo
