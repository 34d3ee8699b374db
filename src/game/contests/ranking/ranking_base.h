#pragma once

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
/// and a pop-up to `createPopups`, under `popups()`.
class RankingBase final : public Component, public RankingScene {
public:
    static RankingBase* current();

    Node& gui() override { return *gui_; }
    Node& popups() override { return *popups_; }
    void openCard(const FriendUser& user) override;

private:
    void onStart() override;
    void onStep() override;

    void createScreens();
    void createPopups();
    /// The voting screen's entry, tickets and serious yells, which the root makes after the screens.
    RankingVote::Host voteHost();
    void createCardPopups();
    void openFirstScreen();
    void openPresent(const UserStatus& receiver);
    void openWarehouse(const UserStatus& user, const UserWearAvatar& outfit);
    /// Back to the screen that the card or a hosted pop-up stepped over.
    void comeBack();

    void addPage(RankingKind kind, RankingPage& made) { pages_[static_cast<int>(kind)] = made; }

    Handle<Node> gui_;
    Handle<Node> popups_;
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
