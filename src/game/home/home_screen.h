#pragma once

#include <string>
#include <vector>

#include "engine/base/callback.h"
#include "game/data/records/bonuses.h"
#include "game/data/screen_kinds.h"
#include "game/home/home_windows.h"

namespace grelo {

class Node;
struct UserStatus;

/// The pop-ups of other folders that home's screens open, which the root sets when it makes them, so that home's
/// screens do not include them. A user is given by id.
struct HomeOpeners {
    /// The present chooser for that user (a return gift, a present from a profile). It hides the screen behind it.
    Callback<int> presentSend;
    /// A present to that user inside the interval, for AP; its yes runs the action, which goes on to `presentSend`.
    Callback<int, Action> forcedPresent;
    /// The greeting editor of the player's own board.
    Action greetingEdit;
    /// That user's past ranking results.
    Callback<int> rankingResults;
    /// Proposal to that user, or the answer to theirs.
    Callback<int> propose;
    Callback<int> proposeAnswer;
    /// Cancel the player's own pending proposal.
    Callback<int> proposeCancel;
    /// The wait after a divorce before that user may be proposed to: the player's end and the user's end.
    Callback<int, std::string, std::string> proposeRemaining;
    /// The show of that user's proposal to the player.
    Callback<int> engageShow;
    /// Divorce from the spouse.
    Action divorce;
    /// Lower the divorce count for gold.
    Action divorceDecrease;
    /// The player's match-making stance.
    Action marriageStatus;
    /// Remove that friend; the profile is loaded again once it is done.
    Callback<const UserStatus&> friendRemove;
    /// Answer that user's friend request, or cancel the player's own.
    Callback<int> friendRequestAnswer;
    Callback<int> friendRequestCancel;
};

/// What home's own screens ask of the scene's root, `myHomeBase`, which hands itself as this to every screen it makes.
class HomeScreen {
public:
    /// Which of the profile and the warehouse opened last; the present and friend-warehouse screens go back to it.
    enum class SceneNum { NOT, PROFILE, WAREHOUSE };

    /// The home scene's root, or null in any other scene.
    static HomeScreen* current();

    // The main screens. Each is opened at its first state; the room is only shown again by entering the scene anew.
    /// The profile of the selected user (`SelectionState::m_selectUserId`, `m_profileKind`).
    virtual void showProfile() = 0;
    /// At that tab, fetching everything.
    virtual void showWarehouse(WarehouseKind tab) = 0;
    virtual void showClothes() = 0;

    /// The node under which main screens hang.
    virtual Node& gui() = 0;

    HomeWindows windows;
    HomeOpeners openers;
    /// Filled by the room from "serial.list" and read by the campaign windows.
    std::vector<SerialCampaign> serialInfoList;
    SceneNum sceneNum = SceneNum::NOT;

protected:
    ~HomeScreen() = default;
};

} // namespace grelo
