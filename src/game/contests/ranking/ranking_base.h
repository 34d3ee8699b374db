#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/contests/ranking/ranking_scene.h"
#include "game/contests/voting/ranking_vote.h"

namespace grelo {

class FriendPresent;
class FriendWarehouse;
class RankingVoteEntry;
class SeriousYellSelection;
class YellTicketRecover;
struct UserStatus;
struct UserWearAvatar;

/// The root of the scene "Ranking". It makes every screen and pop-up of the scene once, hidden, and on its first frame
/// opens the screen that `SelectionState::m_rankingKind` names. The screens reach each other through `RankingScene`.
///
/// To plug a screen in: add one line to `createScreens`,
///     addPage(RankingKind::Rank, gui_->spawn<RankingRank>("RankingRank", *this));
/// and a pop-up under the root's own node, `popups()`.
class RankingBase final : public Component, public RankingScene {
public:
    static RankingBase* current();

    Node& gui() override { return *gui_; }
    Node& popups() override { return node(); }
    void openCard(const FriendUser& user) override;

private:
    void onStart() override;
    void onStep() override;

    /// The screens and the contest pop-ups.
    void createScreens();
    /// The scene's own shows.
    void createPopups();
    /// The voting screen's entry, tickets and serious yells.
    RankingVote::Host voteHost();
    void createCardPopups();
    void openFirstScreen();
    void openPresent(const UserStatus& receiver);
    void openWarehouse(const UserStatus& user, const UserWearAvatar& outfit);
    /// Hides the screen on show for the present or the friend's warehouse, which take its place.
    void stepAside();
    /// Back to the screen that the card or a hosted pop-up stepped over.
    void comeBack();

    void addPage(RankingKind kind, RankingPage& made) { pages_[static_cast<int>(kind)] = made; }

    Handle<Node> gui_;
    std::vector<Handle<RankingPage>> steppedOver_;
    Handle<FriendPresent> friendPresent;
    Handle<FriendWarehouse> friendWarehouse;
    Handle<RankingVoteEntry> rankingVoteEntry;
    Handle<YellTicketRecover> rankingVoteYellRecover;
    Handle<SeriousYellSelection> seriousYellSelection;
    /// What the voting screen asked to follow the pop-up that it opened last.
    Action afterEntry_;
    Callback<int> afterPurchase_;
    bool opened_ = false;
};

} // namespace grelo
