#pragma once

#include "engine/io/json.h"
#include "engine/scene/node.h"
#include "game/data/records/contests.h"

namespace grelo {

class ContestVoteEffect;
class InteriorYellConfirm;
class MarriageLevelUpPop;
class ShortMenuMain;
class YellResult;
class YellTicketRecover;

/// The one way to the room contest for the scenes that show a room outside the contest: the user card and the board
/// thread. It keeps the contest's record for the whole run, and reaches the pop-ups of the scene that set it up last
/// by handles, which are empty once that scene has ended.
///
///     RankingYellManager::instance().Setup(node(), shortMenu, marriageLevelUpPop);   // as the scene starts
class RankingYellManager {
public:
    static RankingYellManager& instance();

    /// Makes the scene's pop-ups under `host` where there are none yet. With a menu, they hide its buttons while they
    /// are open. Without a level-up pop-up, one is made. No contest is known until a reply tells of one.
    void Setup(Node& host, Handle<ShortMenuMain> menu = {}, Handle<MarriageLevelUpPop> levelUp = {});
    /// Forgets the scene's pop-ups; the record stays, without a contest. The scene's end calls it too.
    void Destroy();

    /// Reads a reply that shows a user or a room: its "contest" and "serious_yell_info" blocks, or no contest.
    void readContest(const Json& reply);
    /// Takes the reply of a yell into the record. `counts` says whether it counts against the day's limit.
    void takeVote(const Json& reply, bool counts);

    /// Opens the beginner notice, whose button closes it and then runs `closed`.
    void showBeginnerNotice(int targetUserId, Action closed = {});
    /// Opens the ticket purchase. `closed` runs when it closes, bought or not, so that the host shows its yells anew.
    void showRecover(Action closed);
    /// The bonus-get effect at a world position.
    void playEffect(Vec3 at, int layer);

    InteriorContestInfo interiorContestInfo{{.contestId = -1}};

    Handle<InteriorYellConfirm> interiorYellConfirm;
    Handle<YellResult> interiorYellResult;
    Handle<YellTicketRecover> interiorYellRecover;
    Handle<ContestVoteEffect> contestVoteEffect;
    Handle<ShortMenuMain> shortMenu;
    Handle<MarriageLevelUpPop> marriageLevelUpPop;

private:
    bool hasMenu_ = false;
    Handle<Component> lease_;
};

} // namespace grelo
