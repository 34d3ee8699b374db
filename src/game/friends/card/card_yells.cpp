/*
 * Draws the yell area of the user card and carries a yell from the tap to its reward message. The
 * numbers live in the yell manager's contest record, which is shared, so this class keeps only the
 * shown user and the kind of the last yell. Normal and serious yells meet in `sendVote`. Its reply
 * goes into the shared record first, then `refresh` draws it, and the reward or the level-up comes
 * last.
 */
#include "game/friends/card/card_yells.h"

#include "game/contests/yell_confirm.h"
#include "game/contests/yell_result.h"
#include "game/contests/yells/ranking_yell_manager.h"
#include "game/contests/yells/serious_yell_selection.h"
#include "game/core/define_names.h"
#include "game/core/define_player.h"
#include "game/core/jump.h"
#include "game/core/staging_player.h"
#include "game/core/tunables.h"
#include "game/couple/marriage_level_up_pop.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/messages.h"
#include "game/ui/return_win.h"

namespace grelo {
namespace {

/// The user and the tickets at the last refresh of any card, so that the heart hops when the count has moved since.
struct LastRefresh {
    int userId = 0;
    int ticket = 0;
};
// Shared by all cards and kept while the program runs, so a card that has been closed and built
// again can still tell that the tickets have moved.
LastRefresh lastRefresh;

bool isOwn(const FriendUser& user) {
    return user.user_id == AppFunc::getUserData().m_user.id;
}

/// Puts `widget` beside `reference`, their centres half of both unscaled widths apart: a button drawn smaller than its
/// picture keeps the difference as a gap.
template <class Placed>
void putRightOf(Placed& widget, const Widget& reference) {
    // Dividing by the scale gives back the picture's full width. A button 80 wide at scale 0.8
    // counts as 100. Beside one of 60 at full size the centres are 80 apart, which leaves a gap of
    // 10. The absolute value keeps a mirrored widget's width positive.
    const auto unscaled = [](const Widget& each) { return each.width() / std::abs(each.node().scale.x); };
    widget.atPoint(reference.bounds().centre() + Vec2((unscaled(reference) + unscaled(widget)) / 2, 0));
}

RankingYellManager& manager() {
    return RankingYellManager::instance();
}

// A reference into the manager and not a copy, so readers see a vote's result as soon as it has
// been taken.
InteriorContestInfo& record() {
    return manager().interiorContestInfo;
}

} // namespace

// The widgets are laid out from left to right, each placed from an earlier one. The yell button
// and the recover button share one spot, and `refresh` shows at most one of them.
CardYells::CardYells(const View& view, Handle<SeriousYellSelection> seriousYell)
    : seriousYell_(std::move(seriousYell)) {
    yellCountBG_ = view.picture("yellCountBG", "parts_189").at(0.46f, 0.076f);
    yellCountNum_ = view.text("yellCountNum", "", 46).on(*yellCountBG_, 0.58f).fitted(0.6f * yellCountBG_->width());
    yellHeart_ = view.picture("yellHeart", "parts_184").on(*yellCountBG_, 0.14f, 0.44f);
    jump_ = yellHeart_->node().add<Jump>();
    yellBG_ = view.picture("yellBG", "parts_127_1").rightOf(*yellCountBG_, 8);
    yellObj_ = view.text("yellTextObj", T::_("FriendUserPopup#968"), 36).on(*yellBG_).fitted(0.9f * yellBG_->width());
    yellBtn_ = view.button("yellBtn", "button_405", bind(&CardYells::OnYell));
    putRightOf(*yellBtn_, *yellBG_);
    yellBtn_->scaled(0.8f);
    yellRecoverBtn_ =
        view.button("yellRecoverBtn", "button_405", bind(&CardYells::OnYellRecover)).on(*yellBtn_).scaled(0.8f);
    seriousYellBtn_ = view.button("seriousYellBtn", "button_406", bind(&CardYells::OnSeriousYell)).scaled(0.9f);
    putRightOf(*seriousYellBtn_, *yellBtn_);
}

const InteriorContestInfo& CardYells::contest() const {
    return record();
}

void CardYells::onStep() {
    if (jump_ && yellHeart_->isShown()) jump_->updateJump();
}

// Keeps a copy of the user, because the later refreshes after a vote or a recovery come without
// one.
void CardYells::UpdateYell(const FriendUser& user) {
    user_ = user;
    refresh();
}

// Without a contest everything is hidden. On the player's own card the count and the serious yell
// remain. For others the ticket plate joins them, with the yell button while a ticket is left and
// the recover button otherwise.
void CardYells::refresh() {
    const InteriorContestInfo& contest_ = record();
    const bool runs = contest_.contestId != -1;
    const bool own = isOwn(user_);
    const bool hasTicket = contest_.ticket >= 1;
    yellCountBG_->show(runs);
    yellCountNum_->show(runs);
    yellHeart_->show(runs);
    yellBG_->show(runs && !own);
    yellObj_->show(runs && !own);
    yellBtn_->show(runs && !own && hasTicket);
    yellRecoverBtn_->show(runs && !own && !hasTicket);
    seriousYellBtn_->show(runs);
    if (!runs) return;

    yellCountNum_->ChangeText(fmt::format("{}", std::clamp(contest_.score, 0, AppDefine::YELL_SHOW_UPPER_LIMIT_FARM)));
    // The yell button is hidden on the own card, so the serious yell moves up beside the count.
    putRightOf(*seriousYellBtn_, own ? *yellCountBG_ : *yellBtn_);
    // The own card also leaves `lastRefresh` alone, so a look at it does not lose the count
    // remembered for another user.
    if (own) return;
    yellObj_->ChangeText(hasTicket ? T::_("FriendUserPopup#3110", contest_.ticket) : T::_("FriendUserPopup#3118"));
    yellBtn_->changeFaces(contest_.limit >= 2 ? "button_419" : "button_405");
    // The heart hops only for the same user with a changed count below the day's number. With 5 a
    // day, going from 5 to 4 hops, while a refill to 5 does not. A different user is just
    // remembered.
    if (lastRefresh.userId == user_.user_id && lastRefresh.ticket != contest_.ticket &&
        contest_.ticket < contest_.day_ticket) {
        jump_->startJump();
    }
    lastRefresh = {user_.user_id, contest_.ticket};
}

// `normalYell_` is set before the request, since the reply itself is not asked which kind it
// answers: `getRequestVoteUser` passes the flag on to `takeVote`.
void CardYells::OnYell() {
    normalYell_ = true;
    if (isYellBeginner()) return manager().showBeginnerNotice(user_.user_id, bind(&CardYells::refresh));
    sendVote(command("contest.vote", {{"id", record().contestId}, {"tid", user_.user_id}}));
}

void CardYells::OnSeriousYell() {
    normalYell_ = false;
    if (isYellBeginner()) return manager().showBeginnerNotice(user_.user_id, bind(&CardYells::refresh));
    seriousYell_->open();
    // The price list gets `sendVote` as its callback, so a serious yell meets the same refusals
    // and the same reply handler as a normal one.
    seriousYell_->setContestInfo(user_.user_id, record().contestId, bind(&CardYells::sendVote), true);
}

// Takes a prepared command and adds the answers common to both kinds of yell. The beginner level
// is read here because refusal 6 names it in its text.
void CardYells::sendVote(Command vote) {
    const int needed = AppDefine::tunables().PLAYER_BEGINNER_LEVEL;
    vote.refusal(1, T::_("FriendUserPopup#3051"))
        .refusal(2, T::_("FriendUserPopup#3054"))
        .refusal(3, T::_("FriendUserPopup#3057"))
        .refusal(4, T::_("FriendUserPopup#3060"))
        .refusal(5, T::_("FriendUserPopup#3063"))
        .refusal(6, T::_("FriendUserPopup#3066", AppDefine::LEVEL_FARM_NAME(), needed))
        .refusal(7, T::_("FriendUserPopup#3069"))
        .refusal(8, AppDefine::YELL_LIMIT_COUNT_TEXT())
        .otherwise(T::_("FriendUserPopup#3075"))
        .afterRefusal([] {
            // The result pop-up may not have been made, hence the test. Hiding it keeps an earlier
            // result from staying up after a refusal.
            if (const auto& result = manager().interiorYellResult) result->Hide();
        })
        .send(bind(&CardYells::getRequestVoteUser));
}

void CardYells::OnYellRecover() {
    normalYell_ = false;
    manager().showRecover(bind(&CardYells::refresh));
}

// The order matters: the record has to take the vote before `refresh` draws it, and the level-up
// has to be stored before `marriageLevelUp` asks for it.
void CardYells::getRequestVoteUser(const Json& reply) {
    if (const Json reward = reply["reward"]) manager().playEffect(yellBtn_->node().worldPosition(), LayerName::PopUp);
    const std::int64_t kexp = reply["kexp"].asInt64(0);
    KLevelUpInfo& levelUp = AppFunc::getGameData().m_klevelInfo;
    // Cleared first, so a reply without a level-up does not announce an older one.
    levelUp.clear();
    if (const Json block = reply["klevelup"]) setKLevelUpInfo(levelUp, block);
    const std::int64_t friendship = reply["friendship"].asInt64(0);
    manager().takeVote(reply, normalYell_);
    refresh();
    if (const auto& result = manager().interiorYellResult) result->Hide();

    std::string reward;
    // The text is put together from parts: experience, a joiner only if both rewards came,
    // friendship, then one common ending. With neither it stays empty, and no message appears.
    if (kexp >= 1) reward += T::_("FriendUserPopup#3011", AppDefine::EXP_MARRIAGE_NAME(), kexp);
    if (kexp > 0 && friendship > 0) reward += T::_("FriendUserPopup#3013");
    if (friendship > 0) reward += T::_("FriendUserPopup#3015", AppDefine::FRIENDSHIP_NAME(), friendship);
    if (kexp > 0 || friendship > 0) reward += T::_("FriendUserPopup#3017");
    playReturnWin(reply);
    // Shows already under way are not waited for.
    StagingPlayer& staging = appManager().StagingPlayerObj;
    // With nothing queued, or with a show already running, the result comes at once. Otherwise the
    // queued shows are started and the result follows them.
    if (staging.IsEmptyStagingList() || staging.IsPlayStage()) return marriageLevelUp(reward);
    appManager().StagingAction(bind(&CardYells::marriageLevelUp, reward));
}

// A level-up takes the place of the reward message; the two are not shown together.
void CardYells::marriageLevelUp(const std::string& reward) {
    if (AppFunc::getGameData().m_klevelInfo.klevel < 1) {
        if (!reward.empty()) showMessage(reward);
        return;
    }
    // The pop-up plays its own sound.
    if (const auto& levelUp = manager().marriageLevelUpPop) levelUp->show();
}

} // namespace grelo
