#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "game/data/records/friend_status.h"
#include "game/data/records/outfit.h"
#include "game/data/user_status.h"

namespace grelo {

class DivorceEnacted;
class FriendBless;
class MarriageLevelUpPop;

/// The notices that wait for the player on the friend list, shown one at a time in a fixed order: a divorce that has
/// taken effect, a friend couple's wedding, a new marriage-hunting level, a recommended user and a suggested one.
/// Each is shown once: it is taken from where it waits as it is shown.
///
///     arrivals.pending.wedding = wedding;          // as "friend.list" is read
///     if (!arrivals.checkMyPagePopup(goOn)) ...    // nothing left: the list takes touches
class CheckFriendPopup final : public Component {
public:
    struct Host {
        /// The pop-ups of the friend search for a recommended and a suggested user. Each runs its `Action` once it has
        /// closed. While one is empty its notices are dropped.
        Callback<const FriendAdvice&, Action> openAdvice = {};
        Callback<const UserStatus&, const UserWearAvatar&, Action> openSuggestion = {};
    };

    /// What waits besides the divorce (the user's store) and the level-up (the game data).
    struct Pending {
        std::optional<FriendWedding> wedding;
        std::optional<FriendAdvice> advice;
        /// -1 for none.
        int suggestionId = -1;
    };

    explicit CheckFriendPopup(Host host);

    /// Opens the next notice, and calls `onClosed` once it has closed. False when nothing is waiting.
    bool checkMyPagePopup(Action onClosed);

    Pending pending;

private:
    void setDivorceApproval();
    void getRequestCoupleDivorceConfirm(const Json& reply);
    void setFriendApplyPopup(Action onClosed);
    void getRequestOUserData(Action onClosed, const Json& reply);

    Host host_;
    Handle<DivorceEnacted> divorceEnacted_;
    Handle<FriendBless> friendBless_;
    Handle<MarriageLevelUpPop> marriageLevelUpPop_;
};

} // namespace grelo
