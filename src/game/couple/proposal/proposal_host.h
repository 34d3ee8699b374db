#pragma once

#include <string>

#include "engine/base/callback.h"
#include "engine/base/handle.h"

namespace grelo {

class EngageShow;

/// What the proposal pop-ups ask of the scene that hosts them: the home with its profile, the friend scene, the notice
/// box or the rankings. Each may stay empty.
struct ProposalHost {
    /// Shows the relation anew after a proposal has been sent: the profile reloads, the friend list is fetched again,
    /// the vote screen fetches the friends again.
    Action refresh = {};
    /// The same after the player's proposal was withdrawn, where it differs from `refresh`: the friend tab is
    /// rebuilt, the notice box starts again.
    Action withdrawn = {};
    /// The same after a received proposal was declined, where it differs from `refresh`: the notice box or the vote
    /// screen starts again.
    Action declined = {};
    /// The way on after a refused withdrawal or answer, once its error pop-up is closed.
    Action recover = {};
    /// The same after a refused proposal, where it differs: the notice box leads to the friend list then.
    Action recoverProposal = {};
    /// The short message once the engagement has been shown; the scene's own words.
    std::string proposedText = {};
    /// The scene's engagement show, which plays after a proposal has been sent.
    Handle<EngageShow> engageShow = {};
};

} // namespace grelo
