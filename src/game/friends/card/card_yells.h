#pragma once

#include "engine/io/json.h"
#include "game/data/records/contests.h"
#include "game/data/records/friends.h"
#include "game/ui/kit/view.h"

namespace grelo {

class Command;
class Jump;
class SeriousYellSelection;

/// The card's yells for its user in the room contest: the user's count, the player's tickets, a yell button and the
/// serious yell. The contest is the yell manager's record, which the user's contact fills; with `contestId` -1 the
/// whole area is hidden.
class CardYells final : public Component {
public:
    /// `view` is the rectangle of the card's column and counts, centred on the screen. `seriousYell` is the card's
    /// own price list.
    CardYells(const View& view, Handle<SeriousYellSelection> seriousYell);

    void UpdateYell(const FriendUser& user);
    void refresh();
    const InteriorContestInfo& contest() const;

private:
    void onStep() override;
    void OnYell();
    void OnSeriousYell();
    void OnYellRecover();
    void sendVote(Command vote);
    void getRequestVoteUser(const Json& reply);
    void marriageLevelUp(const std::string& reward);

    FriendUser user_;
    bool normalYell_ = false;

    Handle<GUI3DTextureBase> yellCountBG_, yellBG_, yellBtn_, seriousYellBtn_, yellRecoverBtn_, yellHeart_;
    Handle<GUI3DTextBase> yellCountNum_, yellObj_;
    Handle<Jump> jump_;
    Handle<SeriousYellSelection> seriousYell_;
};

} // namespace grelo
