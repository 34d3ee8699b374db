#pragma once

#include "game/couple/divorce/divorce_apply.h"
#include "game/couple/proposal/proposal_popups.h"

namespace grelo {

class FriendApply;
class FriendApplyConfirm;
class FriendApplyRequest;
class PresentIntervalSend;
class UserCard;

/// What a scene gives the pop-ups that its user card hands a user to.
struct CardPopupsHost {
    /// A friend request has been sent, withdrawn or answered, so the relations on show are out of date.
    Action afterRequest = {};
    Action afterCancel = {};
    Action afterReply = {};
    /// The scene's way on once the error pop-up of a refused request has closed.
    Action afterRefusal = {};
    ProposalHost proposals = {};
    DivorceHost divorces = {};
};

/// The request, proposal, divorce and forced-present pop-ups of a scene, made once under the node where its user card
/// finds them by their names, and the room contest's yell pop-ups. The scene makes its card first and hands it over.
struct CardPopups {
    Handle<FriendApply> apply;
    Handle<FriendApplyConfirm> applyConfirm;
    Handle<FriendApplyRequest> applyRequest;
    Handle<PresentIntervalSend> presentIntervalSend;
    ProposalPopups proposals;
    DivorcePopups divorces;

    static CardPopups spawn(Node& popups, Handle<UserCard> card, CardPopupsHost host);
};

} // namespace grelo
