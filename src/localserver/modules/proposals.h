#pragma once

#include <optional>
#include <vector>

#include "localserver/modules/relations.h"

namespace grelo::server {

/// Where a proposal stands, as the protocol numbers it. An accepted one has become a marriage and is gone; the two
/// outcomes stay until the sender has seen them ("friend.close_proposal").
enum class ProposalState { Pending = 1, Declined = 3, Lapsed = 4 };

struct Proposal {
    UserId sender = 0;
    UserId receiver = 0;
    /// 0 for one that a test set up, which the neighbours leave as it is.
    Time sent = 0;
    /// The receiver must answer by then.
    Time expiry = 0;
    ProposalState state = ProposalState::Pending;
};

/// The proposal from `sender` to `receiver`, in any state. A pending one past its expiry reads as lapsed.
std::optional<Proposal> findProposal(Call& call, UserId sender, UserId receiver);
/// The sender's latest proposal that is still open or waits to be seen.
std::optional<Proposal> latestProposalFrom(Call& call, UserId sender);
/// Those waiting for the receiver's answer, newest first.
std::vector<Proposal> pendingProposalsTo(Call& call, UserId receiver);

/// Forgets every proposal between the two, either way and in any state: a proposal stands only while they are friends
/// and neither has listed the other.
void endProposalsBetween(Call& call, UserId one, UserId other);

/// When the user's last marriage ended; 0 for never.
Time lastDivorce(Call& call, UserId user);
void recordDivorce(Call& call, UserId user);

/// Adds "send_proposal_status", "send_proposal_expiry", "recv_proposal_status" and "recv_proposal_expiry" to a user
/// row, as `viewer` sees its relation with `other`: 0 and the protocol's "never" without a proposal.
void addProposalFields(Call& call, UserId viewer, UserId other, Json& row);

} // namespace grelo::server
