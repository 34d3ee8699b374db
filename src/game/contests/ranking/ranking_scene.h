#pragma once

#include <array>

#include "engine/base/callback.h"
#include "engine/base/handle.h"
#include "game/data/screen_kinds.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Node;
class ContestVoteEffect;
class MarriageLevelUpPop;
class RankingVoteConfirm;
class RankingVoteSearchUser;
class ShortMenuMain;
class UserCard;
struct FriendUser;

/// A whole screen of the ranking scene: the list, the standings, the rules, the prize tiers, the result or the voting
/// screen. The others open it by its `RankingKind`.
class RankingPage : public Popup {
public:
    /// Builds the view, shows it and loads it afresh, the catalogue first.
    virtual void openPage() = 0;

protected:
    RankingPage();
};

inline constexpr int kRankingKindCount = 7;

/// What the ranking scene's own screens ask of its root, `RankingBase`, which hands itself as this to every screen
/// and pop-up it makes. Every screen but the receipt, which is a pop-up, has its page before the first frame.
class RankingScene {
public:
    /// The root of the running ranking scene, or null in any other scene.
    static RankingScene* current();

    /// The node under which the screens hang.
    virtual Node& gui() = 0;
    /// The root's own node, under which the scene's pop-ups hang; the user card finds its pop-ups here.
    virtual Node& popups() = 0;

    /// That screen, or null for the receipt.
    RankingPage* page(RankingKind kind) const { return pages_[static_cast<int>(kind)].get(); }
    /// Leaves the screen on show for that one, which loads anew.
    void switchTo(RankingKind to);
    /// The standings of the selected ranking on that tab.
    void openStandings(RankingRankTabKind tab);
    /// The voting screen on that contest.
    void openVote(int contestId);

    /// The user card on a user met in a list of this scene.
    virtual void openCard(const FriendUser& user) = 0;

    /// The scene anew on the list, as every error's button has it: nothing of this scene is sent any more.
    static void restart();

    Handle<ShortMenuMain> shortMenu;
    /// The voting screen's questions before a yell, and its search.
    Handle<RankingVoteConfirm> rankVoteConfirm, rankVoteConfirmCouple;
    Handle<RankingVoteSearchUser> rankVoteSearchUser;
    Handle<MarriageLevelUpPop> marriageLevelUpPop;
    Handle<ContestVoteEffect> contestVoteEffect;
    Handle<UserCard> friendUserPopup;

protected:
    ~RankingScene() = default;

    std::array<Handle<RankingPage>, kRankingKindCount> pages_;
};

} // namespace grelo
