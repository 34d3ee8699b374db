/*
 * Keeps one contest record for the whole program and lends it to the pop-ups of the current scene.
 * Setup creates the pop-ups that are missing and attaches a lease to the host node, whose
 * destruction calls Destroy and lets the handles go. Server replies are read into the record, and
 * the show methods pass its values on to the pop-ups. Before Setup, or after Destroy, those
 * methods return without doing anything.
 */
#include "game/contests/yells/ranking_yell_manager.h"

#include "engine/scene/world.h"
#include "game/contests/contest_vote_effect.h"
#include "game/contests/yell_result.h"
#include "game/contests/yells/interior_yell_confirm.h"
#include "game/contests/yells/yell_ticket_recover.h"
#include "game/core/singleton.h"
#include "game/couple/marriage_level_up_pop.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

/// Ends the manager's hold on a scene with the scene.
class YellManagerLease final : public Component {
    void onDestroy() override { RankingYellManager::instance().Destroy(); }
};

} // namespace

RankingYellManager& RankingYellManager::instance() {
    return Singleton<RankingYellManager>::Instance();
}

void RankingYellManager::Setup(Node& host, Handle<ShortMenuMain> menu, Handle<MarriageLevelUpPop> levelUp) {
    // The menu is replaced even by an empty handle, unlike the level-up pop-up below, which keeps
    // an earlier one if none is passed.
    shortMenu = std::move(menu);
    // Tests the member because the parameter has just been moved from.
    hasMenu_ = static_cast<bool>(shortMenu);
    if (levelUp) {
        marriageLevelUpPop = std::move(levelUp);
    } else if (!marriageLevelUpPop) {
        marriageLevelUpPop = host.spawn<MarriageLevelUpPop>("MarriageLevelUpPop");
    }
    if (!interiorYellConfirm) interiorYellConfirm = host.spawn<InteriorYellConfirm>("InteriorYellConfirm", hasMenu_);
    if (!interiorYellResult)
        interiorYellResult = host.spawn<YellResult>("InteriorYellResult", YellResult::Kind::Ranking);
    if (!interiorYellRecover) {
        interiorYellRecover = host.spawn<YellTicketRecover>(
            "InteriorYellRecover", YellTicketRecover::Kind::Interior,
            YellTicketRecover::Host{.afterPurchase =
                                        [](std::optional<int> ticket) {
                                            // Goes through instance() when the purchase is done,
                                            // so the pop-up holds no pointer to the manager.
                                            InteriorContestInfo& record = instance().interiorContestInfo;
                                            // A purchase that reports no count leaves the known
                                            // number of tickets as it is.
                                            if (ticket) record.ticket = *ticket;
                                            record.limit = 0;
                                        }},
            hasMenu_);
    }
    // A pop-up kept from an earlier Setup was built with that call's menu setting, so both are
    // brought up to date here.
    interiorYellConfirm->menuHidden(hasMenu_);
    interiorYellRecover->menuHidden(hasMenu_);
    // Lives directly in the world's scene, not under host like the pop-ups.
    if (!contestVoteEffect) contestVoteEffect = world().scene().spawn<ContestVoteEffect>("ContestVoteEffect");
    // The handle keeps a repeated Setup from adding a second lease while the first exists.
    if (!lease_) lease_ = host.add<YellManagerLease>();
    // -1 stands for no contest.
    interiorContestInfo.contestId = -1;
}

void RankingYellManager::Destroy() {
    // The pop-ups may be gone with their scene already; what is left ends now.
    if (interiorYellConfirm) interiorYellConfirm->setActive(false);
    if (interiorYellResult) interiorYellResult->setActive(false);
    if (interiorYellRecover) interiorYellRecover->setActive(false);
    if (contestVoteEffect) contestVoteEffect->Hide();
    interiorYellConfirm = {};
    interiorYellResult = {};
    interiorYellRecover = {};
    contestVoteEffect = {};
    lease_ = {};
    interiorContestInfo.contestId = -1;
}

void RankingYellManager::readContest(const Json& reply) {
    // Cleared first, so a reply without a contest block leaves none behind from the user or room
    // seen before.
    interiorContestInfo.contestId = -1;
    if (const Json block = reply["contest"]) setInteriorContestInfo(interiorContestInfo, block);
    interiorContestInfo.seriousYellInfo = {};
    if (const Json block = reply["serious_yell_info"]) setSeriousYellInfo(interiorContestInfo.seriousYellInfo, block);
}

void RankingYellManager::takeVote(const Json& reply, bool counts) {
    InteriorContestInfo& record = interiorContestInfo;
    // A value that cannot be read as a number falls back to the present count.
    if (const Json ticket = reply["ticket"]) record.ticket = ticket.asInt(record.ticket);
    // A negative stored score counts as 0: with -1 stored and 3 gained, the result is 3, not 2.
    if (const Json score = reply["score"]) record.score = std::max(record.score, 0) + score.asInt(0);
    // The reply's limit only permits the step; its number is not added.
    if (reply["limit"] && counts) record.limit += 1;
}

void RankingYellManager::showBeginnerNotice(int targetUserId, Action closed) {
    // Without the pop-up, closed does not run either.
    if (!interiorYellConfirm) return;
    InteriorYellConfirm& notice = *interiorYellConfirm;
    notice.setActive(true);
    notice.ChangeNoBtnFunc([closed = std::move(closed)] {
        // The handle is looked up again on the press, since the pop-up may have gone since the
        // notice was opened.
        if (RankingYellManager& manager = instance(); manager.interiorYellConfirm) manager.interiorYellConfirm->Hide();
        closed();
    });
    notice.setInfo(interiorContestInfo.ticket, targetUserId);
    notice.Rise();
}

void RankingYellManager::showRecover(Action closed) {
    if (!interiorYellRecover) return;
    YellTicketRecover& recover = *interiorYellRecover;
    recover.setActive(true);
    recover.setNoAction([closed = std::move(closed)] {
        if (RankingYellManager& manager = instance(); manager.interiorYellRecover) manager.interiorYellRecover->Hide();
        closed();
    });
    // Contest and price come from the record, so a reply with the contest must have been read
    // before this opens.
    recover.setInfo(interiorContestInfo.contestId, interiorContestInfo.ticketPrice);
    recover.Rise();
}

void RankingYellManager::playEffect(Vec3 at, int layer) {
    if (contestVoteEffect) contestVoteEffect->play(at, layer);
}

} // namespace grelo
