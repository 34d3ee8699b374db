#pragma once

#include "engine/io/json.h"
#include "game/data/records/contests.h"
#include "game/data/records/friends.h"
#include "game/ui/kit/view.h"

namespace grelo {

class Jump;
class MarriageLevelUpPop;

/// The card's yells for its user in the running contest: the user's count, the player's tickets, and a yell button.
/// The contest comes with the user's contact; with `contestId` -1 the whole area is hidden.
class CardYells final : public Component {
public:
    struct Host {
        /// Serious yells and ticket purchases, whose screens are not in every scene; empty for the notice.
        Action seriousYell = {};
        Action recoverTickets = {};
    };

    /// `view` is the rectangle of the card's column and counts, centred on the screen.
    CardYells(const View& view, Host host);

    void UpdateYell(const FriendUser& user, const InteriorContestInfo& contest);
    const InteriorContestInfo& contest() const { return contest_; }

private:
    void onStep() override;
    void OnYell();
    void getRequestVoteUser(const Json& reply);
    void marriageLevelUp(const std::string& reward);
    void refresh();

    Host host_;
    FriendUser user_;
    InteriorContestInfo contest_;
    bool normalYell_ = false;

    Handle<GUI3DTextureBase> yellCountBG_, yellBG_, yellBtn_, seriousYellBtn_, yellRecoverBtn_, yellHeart_;
    Handle<GUI3DTextBase> yellCountNum_, yellObj_;
    Handle<Jump> jump_;
    Handle<MarriageLevelUpPop> levelUp_;
};

} // namespace grelo
