/*
 * Carries a yell from the tap on a card to the updated totals, and runs the search for an entrant.
 * A tap notes the record, its card, the place for the effect and the target id in members, which
 * the reply handler reads later to know what to update. Ordinary and serious yells end in the same
 * handler. Beginners are led to a confirm popup first. A search goes another way: its reply
 * replaces the records and has the cards rebuilt.
 */
#include "game/contests/voting/ranking_vote.h"

#include <algorithm>

#include "game/contests/contest_vote_effect.h"
#include "game/contests/ranking_vote_confirm.h"
#include "game/contests/voting/vote_search.h"
#include "game/contests/voting/vote_stores.h"
#include "game/contests/yell_confirm.h"
#include "game/core/define_names.h"
#include "game/core/jump.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/couple/marriage_level_up_pop.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/reading.h"
#include "game/data/user_status.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/messages.h"
#include "game/ui/return_win.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using enum VoteFilterKind;
using enum ZazazoEntryUnitKind;

using namespace vote_stores;

} // namespace

// Yells

void RankingVote::OnVote(int index) {
    // `index` is a position in `lists_.users`, neither a place in the order on show nor a card
    // number.
    if (index < 0 || index >= static_cast<int>(lists_.users.size())) return;
    // Set before the branch for beginners, so the chosen record is known on both paths.
    selectListIdx = index;
    const ZazazoEntryUserInfo& user = lists_.users[static_cast<std::size_t>(index)];
    if (isYellBeginner()) {
        confirmSingle_->setActive(true);
        confirmSingle_->setInfo(user, lists_.ticketNum);
        return confirmSingle_->Rise();
    }
    cardOf(index);
    voteTargetId = user.userId;
    getServerVoteUser();
}

void RankingVote::OnVoteCouple(int index) {
    if (index < 0 || index >= static_cast<int>(lists_.couples.size())) return;
    selectListIdx = index;
    const ZazazoEntryCoupleInfo& couple = lists_.couples[static_cast<std::size_t>(index)];
    if (isYellBeginner()) {
        std::vector<ZazazoEntryUserInfo> members;
        // `membersOf` gives null for a missing husband or wife, so the popup may get fewer than
        // two members. They are copied, so the popup's list does not rest on pointers into
        // `lists_.users`.
        for (const ZazazoEntryUserInfo* member : lists_.membersOf(couple)) {
            if (member) members.push_back(*member);
        }
        confirmCouple_->setActive(true);
        confirmCouple_->setInfo(couple, lists_.ticketNum, members);
        return confirmCouple_->Rise();
    }
    cardOf(index);
    // For couples the target is the couple's index and not a user id; the same member serves both
    // kinds of vote.
    voteTargetId = couple.coupleIdx;
    getServerVoteUser();
}

/// Which card holds that record, and where its effect plays.
void RankingVote::cardOf(int index) {
    // Cards follow the order on show, so the record has to be looked up: with cards for records 7,
    // 4 and 2, index 2 gives card 2 and index 4 gives card 1. If no card shows the record,
    // `listIdx` is -1 and `effectPos` keeps its last value.
    const auto found = std::ranges::find(cards_, index, &Card::listIdx);
    listIdx = found == cards_.end() ? -1 : static_cast<int>(found - cards_.begin());
    if (found != cards_.end()) effectPos = found->voteBtn->node().worldPosition();
}

void RankingVote::OnSeriousVote(int index) {
    const bool couple = lists_.listUnitKind == Couple;
    const int length = static_cast<int>(couple ? lists_.couples.size() : lists_.users.size());
    if (index < 0 || index >= length) return;
    // Beginners get the confirm popup of the ordinary yell in place of the serious one.
    if (isYellBeginner()) return couple ? OnVoteCouple(index) : OnVote(index);
    selectListIdx = index;
    cardOf(index);
    // Runs after `cardOf`, which has set the position to the vote button; the effect should start
    // from the button that was pressed.
    if (listIdx >= 0 && cards_[static_cast<std::size_t>(listIdx)].seriousBtn)
        effectPos = cards_[static_cast<std::size_t>(listIdx)].seriousBtn->node().worldPosition();
    voteTargetId = couple ? lists_.couples[static_cast<std::size_t>(index)].coupleIdx
                          : lists_.users[static_cast<std::size_t>(index)].userId;
    // The popup reports to the same handler as an ordinary vote, so `selectListIdx` and `listIdx`
    // must be set before it opens.
    host_.openSeriousYell({.targetId = voteTargetId,
                           .contestId = lists_.zazazoInfo.id,
                           .unit = lists_.listUnitKind,
                           .onReply = bind(&RankingVote::getRequestVoteUser)});
}

void RankingVote::OnYellRecover() {
    host_.openTickets({.contestId = lists_.zazazoInfo.id,
                       .contestName = lists_.zazazoInfo.name,
                       .ticketPrice = lists_.ticketPrice,
                       .bought = bind(&RankingVote::ticketsBought)});
}

void RankingVote::ticketsBought(int tickets) {
    // `tickets` is the new total and replaces the old count; it is not added to it.
    lists_.ticketNum = tickets;
    // A purchase starts the day's yells for every entrant afresh.
    for (ZazazoEntryUserInfo& user : lists_.users) user.limit = 0;
    for (ZazazoEntryCoupleInfo& couple : lists_.couples) couple.limit = 0;
    setVoteTicketNumText();
    // Without a ticket the cards keep their present faces and buttons.
    if (tickets < 1) return;
    for (Card& card : cards_) card.voteBtn->changeFaces("button_405");
    setVoteRecoverActive();
}

void RankingVote::getServerVoteUser() {
    // The local name hides the method of the same name, so the call inside has to be written
    // `this->reload()`.
    const Action reload = bind([this] {
        if (confirmSingle_) confirmSingle_->Hide();
        this->reload();
    });
    Command vote = command("contest.vote", {{"id", lists_.zazazoInfo.id}, {"tid", voteTargetId}});
    withYellRefusals(vote, reload).send(bind(&RankingVote::getRequestVoteUser));
}

// Refusals 2 to 8 show their message and run `reload`, while 1 and unknown ones restart the
// ranking scene. The same command is returned, so the caller can chain `send` onto it.
Command& RankingVote::withYellRefusals(Command& vote, Action reload) {
    const Action back = [] { RankingScene::restart(); };
    const int needed = AppDefine::tunables().PLAYER_BEGINNER_LEVEL;
    return vote.refusal(2, T::_("RankingVote#4167"), reload)
        .refusal(3, T::_("RankingVote#4170"), reload)
        .refusal(4, T::_("RankingVote#4173"), reload)
        .refusal(5, T::_("RankingVote#4176"), reload)
        .refusal(6, T::_("RankingVote#4179", AppDefine::LEVEL_FARM_NAME(), needed), reload)
        .refusal(7, T::_("RankingVote#4182"), reload)
        .refusal(8, AppDefine::YELL_LIMIT_COUNT_TEXT(), reload)
        .refusal(1, T::_("RankingVote#4207"), back)
        .otherwise(T::_("RankingVote#4210"), back);
}

void RankingVote::getRequestVoteUser(const Json& reply) {
    if (confirmSingle_ && confirmSingle_->isOpen()) confirmSingle_->Hide();
    if (confirmCouple_ && confirmCouple_->isOpen()) confirmCouple_->Hide();
    if (reply["reward"] && root_.contestVoteEffect) root_.contestVoteEffect->play(effectPos, LayerName::PopUp);
    // A reply without a ticket count leaves the old one standing.
    if (const Json ticket = reply["ticket"]) lists_.ticketNum = ticket.asInt();
    const int added = reply["score"].asInt(0);
    const int limit = reply["limit"].asInt(0);
    int score = 0;
    if (lists_.listUnitKind == Couple) {
        if (selectListIdx >= 0 && selectListIdx < static_cast<int>(lists_.couples.size())) {
            ZazazoEntryCoupleInfo& couple = lists_.couples[static_cast<std::size_t>(selectListIdx)];
            // The reply's score is what was added, not the total. The record is raised first and
            // the new total is then kept for the card: 120 with 5 added makes both 125.
            score = couple.score += added;
            couple.limit = limit;
        }
    } else if (selectListIdx >= 0 && selectListIdx < static_cast<int>(lists_.users.size())) {
        ZazazoEntryUserInfo& user = lists_.users[static_cast<std::size_t>(selectListIdx)];
        score = user.score += added;
        user.limit = limit;
    }
    // The record is already updated at this point, so a vote whose card is not on show still
    // counts when its card is built later.
    if (listIdx >= 0 && listIdx < static_cast<int>(cards_.size())) {
        Card& card = cards_[static_cast<std::size_t>(listIdx)];
        card.count->ChangeText(fmt::format("{}", shownScore(score)));
        if (limit > 1) card.voteBtn->changeFaces("button_419");
        // Every card goes back to its resting height first, so one still in mid-jump from an
        // earlier vote does not stay raised.
        for (Card& other : cards_) other.jump->resetY(true);
        card.jump->startJump();
    }

    const std::int64_t kexp = reply["kexp"].asInt64(0);
    KLevelUpInfo& levelUp = AppFunc::getGameData().m_klevelInfo;
    // Cleared before reading, as a reply without a level-up would otherwise announce the last one
    // again.
    levelUp.clear();
    if (const Json block = reply["klevelup"]) setKLevelUpInfo(levelUp, block);
    const std::int64_t friendship = reply["friendship"].asInt64(0);
    std::string reward;
    if (kexp > 0) reward += T::_("RankingVote#4108", AppDefine::EXP_MARRIAGE_NAME(), kexp);
    // The joining text is added just when both gains are present; the closing text follows if
    // there is at least one.
    if (kexp > 0 && friendship > 0) reward += T::_("RankingVote#4110");
    if (friendship > 0) reward += T::_("RankingVote#4112", AppDefine::FRIENDSHIP_NAME(), friendship);
    if (kexp > 0 || friendship > 0) reward += T::_("RankingVote#4114");
    StagingPlayer& staging = appManager().StagingPlayerObj;
    // The message appears at once if no staging waits or one is playing; else it is handed to the
    // staging player, with the text bound by then.
    if (staging.IsEmptyStagingList() || staging.IsPlayStage())
        marriageLevelUp(reward);
    else
        appManager().StagingAction(bind(&RankingVote::marriageLevelUp, reward));

    setVoteTicketNumText();
    // Comes after the ticket count was taken from the reply, since the last ticket spent is what
    // brings up the recover buttons.
    if (lists_.ticketNum < 1) setVoteRecoverActive();
    playReturnWin(reply);
}

void RankingVote::marriageLevelUp(const std::string& reward) {
    // A level-up takes the place of the reward message. Setting `klevel` to 0 afterwards keeps the
    // same level-up from being shown twice.
    KLevelUpInfo& levelUp = AppFunc::getGameData().m_klevelInfo;
    if (levelUp.klevel > 0) {
        playSE("present");
        if (root_.marriageLevelUpPop) root_.marriageLevelUpPop->show();
        levelUp.klevel = 0;
        return;
    }
    if (!reward.empty()) showMessage(reward);
}

// The search

void RankingVote::getServerVoteUserSearch(const std::string& name, const std::string& code) {
    // A name wins over a code: with both filled in, the code is not sent.
    Command request = command("contest.get_entrant", {{"id", selection().m_zazazoId}});
    if (!name.empty())
        request.with("name", name);
    else if (!code.empty())
        request.with("code", code);
    // 0 is the value of `All`, the filter that the reply handler switches to.
    request.with("disp", 0);
    const char* keys[] = {"RankingVote#3886", "RankingVote#3889", "RankingVote#3892", "RankingVote#3895",
                          "RankingVote#3898"};
    // Refusal 2 takes the first key and 6 the last. Their empty action leaves the list and the
    // search popup as they are, so the player can try again.
    for (int refused = 2; refused <= 6; ++refused) request.refusal(refused, T::_(keys[refused - 2]), [] {});
    const Action back = [] { RankingScene::restart(); };
    request.refusal(1, T::_("RankingVote#3928"), back)
        .refusal(7, T::_("RankingVote#3931"), back)
        .onRefusal(8, bind(&RankingVote::onContestOver))
        .otherwise(T::_("RankingVote#3934"), back)
        .send(bind(&RankingVote::getRequestVoteUserSearch));
}

/// Only a found entrant changes the list on show.
void RankingVote::getRequestVoteUserSearch(const Json& reply) {
    loading_.stop();
    voteFilterKind = All;
    // The `true` marks a search, which keeps the values that belong to the full list.
    lists_.readEntrants(reply, true, me().id, me().coupleIdx);
    // Written just when a partner was found, because a search result often lacks the partner and
    // must not wipe a known id.
    if (lists_.partnerId) me().partnerUserId = *lists_.partnerId;
    search_->Hide();
    // The old cards hold indexes into the replaced records, so they have to be rebuilt once the
    // new ones are in place.
    startLoad(Load::Rebuild);
}

} // namespace grelo
