#pragma once

#include "engine/io/json.h"
#include "game/data/records/contests.h"
#include "game/data/records/friends.h"
#include "game/ui/kit/view.h"

namespace grelo {

class ContestVoteEffect;
class FarmYellRecover;
class Jump;
class MarriageLevelUpPop;

/// The card's yells for its user in the running contest: the user's count, the player's tickets, and a yell button.
/// The contest comes with the user's contact; with `contestId` -1 the whole area is hidden.
class CardYells final : public Component {
public:
    struct Host {
        /// Serious yells, whose price list is not in every scene; empty for the notice that it is not built.
        Action seriousYell = {};
    };

    /// `view` is the rectangle of the card's column and counts, centred on the screen. `recover` sells tickets; its
    /// owner passes its closing and purchase on to `refresh` and `ticketBought`.
    CardYells(const View& view, Host host, Handle<FarmYellRecover> recover);

    void UpdateYell(const FriendUser& user, const InteriorContestInfo& contest);
    void refresh();
    /// After a purchase: the new count, and the day's limit starts again.
    void ticketBought(int ticket);
    const InteriorContestInfo& contest() const { return contest_; }

private:
    void onStep() override;
    void OnYell();
    void OnYellRecover();
    void getRequestVoteUser(const Json& reply);
    void marriageLevelUp(const std::string& reward);

    Host host_;
    FriendUser user_;
    InteriorContestInfo contest_;
    bool normalYell_ = false;

    Handle<GUI3DTextureBase> yellCountBG_, yellBG_, yellBtn_, seriousYellBtn_, yellRecoverBtn_, yellHeart_;
    Handle<GUI3DTextBase> yellCountNum_, yellObj_;
    Handle<Jump> jump_;
    Handle<MarriageLevelUpPop> levelUp_;
    Handle<ContestVoteEffect> voteEffect_;
    Handle<FarmYellRecover> recover_;
};

} // namespace grelo
