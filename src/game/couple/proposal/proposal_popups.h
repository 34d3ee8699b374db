#pragma once

#include "engine/base/handle.h"
#include "game/couple/proposal/proposal_host.h"

namespace grelo {

class Node;
class ProposeInvite;
class ProposeRemainingPopup;
class ProposeInviteConfirm;
class ProposeRequest;

/// A scene's proposal pop-ups and its engagement show, made once under the node where the user card finds them by
/// their names.
struct ProposalPopups {
    Handle<ProposeInvite> invite;
    Handle<ProposeRemainingPopup> remaining;
    Handle<ProposeInviteConfirm> pending;
    Handle<ProposeRequest> request;
    Handle<EngageShow> engageShow;

    /// `host.engageShow` is filled in.
    static ProposalPopups spawn(Node& popups, ProposalHost host);
};

} // namespace grelo
