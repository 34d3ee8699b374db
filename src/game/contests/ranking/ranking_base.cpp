/*
 * Builds the contest scene and moves between its screens. onStart() creates the screens, the
 * pop-ups, the menu and the user card, and the first onStep() opens the screen that the shared
 * game data names. switchTo() replaces the page on show, whereas stepAside() and comeBack() only
 * switch page nodes off and on around a present or warehouse view. The voting screen reaches the
 * shared pop-ups through the host from voteHost(), which keeps the callbacks for entries and
 * tickets in members until those pop-ups report back.
 */
#include "game/contests/ranking/ranking_base.h"

#include "engine/scene/world.h"
#include "game/contests/contest_vote_effect.h"
#include "game/contests/entry/ranking_vote_entry.h"
#include "game/contests/ranking/ranking_list.h"
#include "game/contests/ranking/ranking_prize.h"
#include "game/contests/ranking/ranking_rule.h"
#include "game/contests/ranking_vote_confirm.h"
#include "game/contests/standings/ranking_rank.h"
#include "game/contests/standings/ranking_result.h"
#include "game/contests/voting/ranking_vote.h"
#include "game/contests/voting/vote_search.h"
#include "game/contests/yells/ranking_yell_manager.h"
#include "game/contests/yells/serious_yell_selection.h"
#include "game/contests/yells/yell_ticket_recover.h"
#include "game/core/text.h"
#include "game/couple/divorce/divorce_apply.h"
#include "game/couple/marriage_level_up_pop.h"
#include "game/data/app_game_data.h"
#include "game/friends/card/card_popups.h"
#include "game/friends/card/user_card.h"
#include "game/friends/presents/friend_present.h"
#include "game/friends/warehouse/friend_warehouse.h"
#include "game/menu/short_menu_main.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/loading.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"

namespace grelo {

RankingScene* RankingScene::current() {
    return RankingBase::current();
}

RankingBase* RankingBase::current() {
    // The scene's name is tested first, since a node called "Base" may exist in another scene too.
    if (world().sceneName() != "Ranking") return nullptr;
    const Node* root = world().scene().child("Base");
    return root ? root->get<RankingBase>() : nullptr;
}

void RankingScene::switchTo(RankingKind to) {
    // The kind must have a registered page, because its handle is dereferenced at once.
    // openFirstScreen() filters the stored value before it comes here.
    RankingPage& next = *pages_[static_cast<int>(to)];
    for (const Handle<RankingPage>& shown : pages_) {
        // The next page is passed over even when it is open, so switching to the page already on
        // show calls openPage() on it without switching it off first.
        if (shown && shown.get() != &next && shown->isOpen()) shown->setActive(false);
    }
    next.openPage();
}

void RankingScene::openStandings(RankingRankTabKind tab) {
    // Stored before the switch, because openPage() runs inside switchTo() and the tab has to be in
    // place by then.
    AppFunc::getGameData().m_rankingRankTabKind = tab;
    switchTo(RankingKind::Rank);
}

void RankingScene::openVote(int contestId) {
    // The contest is set before the page opens, for the same reason as the tab in openStandings().
    AppFunc::getGameData().m_zazazoId = contestId;
    switchTo(RankingKind::Vote);
}

void RankingScene::restart() {
    // The choice lives in the game data and not in this object, so it outlasts the change of
    // scene, and openFirstScreen() of the new scene reads it.
    AppFunc::getGameData().m_rankingKind = RankingKind::List;
    CommonFunc::changeScene("Ranking");
}

void RankingBase::onStart() {
    appManager().changeSceneFarmBGIsActive(world().sceneName());
    playBGM("marriage");
    // The screens hang from a node of the scene's own, beside the root that holds the pop-ups.
    gui_ = world().scene().addChild("GUI");
    gui_->layer = LayerName::GUI;
    createScreens();
    createPopups();
    shortMenu = ShortMenuMain::Instantiate();
    shortMenu->setActive(true);
    // Has to follow createPopups(), whose level-up pop-up is handed to the yell manager in here.
    createCardPopups();
    CommonFunc::destroyLoadingView();
}

/// One line a screen, all hidden, and the voting screen's pop-ups, which stand in front of every screen.
void RankingBase::createScreens() {
    addPage(RankingKind::List, gui_->spawn<RankingList>("RankingList", *this));
    addPage(RankingKind::Rank, gui_->spawn<RankingRank>("RankingRank", *this));
    addPage(RankingKind::Rule, gui_->spawn<RankingRule>("RankingRule", *this));
    addPage(RankingKind::Prize, gui_->spawn<RankingPrize>("RankingPrize", *this));
    addPage(RankingKind::Result, gui_->spawn<RankingResult>("RankingResult", *this));
    // The lambda looks up afterEntry_ when the entry has been accepted, not now. So one pop-up
    // serves every request, each of which puts its own callback there through voteHost().
    rankingVoteEntry = RankingVoteEntry::spawn(node(), {.entered = bind([this] { afterEntry_(); })});
    // Created before the pop-ups below, which take its search and vote handlers. The host's
    // actions use pop-ups that do not exist yet, which works because they are looked up only when
    // an action runs.
    RankingVote& vote = gui_->spawn<RankingVote>("RankingVote", *this, voteHost());
    addPage(RankingKind::Vote, vote);

    using enum ZazazoEntryUnitKind;
    rankVoteSearchUser = node().spawn<RankingVoteSearchUser>("RankingVoteSearchUser", vote.searchHandler());
    rankVoteConfirm = node().spawn<RankingVoteConfirm>("RankingVoteConfirm", Single, vote.voteHandler());
    rankingVoteYellRecover = YellTicketRecover::spawnRanking(
        node(), {.afterPurchase = bind([this](std::optional<int> ticket) {
                     // A purchase that brings no ticket count falls back on the one the voting
                     // screen holds: no value with 4 in its lists passes on 4, and without that
                     // page it is 0.
                     const auto* vote = dynamic_cast<RankingVote*>(page(RankingKind::Vote));
                     afterPurchase_(ticket.value_or(vote ? vote->lists().ticketNum : 0));
                 })});
    seriousYellSelection = SeriousYellSelection::spawn(node());
    rankVoteConfirmCouple = node().spawn<RankingVoteConfirm>("RankingVoteConfirmCouple", Couple, vote.voteHandler());
}

/// The scene's shows, in front of everything the root holds.
void RankingBase::createPopups() {
    marriageLevelUpPop = world().scene().spawn<MarriageLevelUpPop>("MarriageLevelUpPop");
    contestVoteEffect = world().scene().spawn<ContestVoteEffect>("ContestVoteEffect");
}

RankingVote::Host RankingBase::voteHost() {
    return {
        .openEntry = bind([this](const RankingVote::EntryRequest& request) {
            afterEntry_ = request.entered;
            // The pop-up is activated, filled and raised in this order. RankingVoteEntry's
            // InitView() clears the title and hides lines, so setInfo() must come after it or its
            // work would be undone.
            rankingVoteEntry->setActive(true);
            rankingVoteEntry->setInfo({.contestId = request.contest.id,
                                       .title = request.contest.name,
                                       .neededSense = request.contest.entryAtr,
                                       .ownSense = request.atrNum,
                                       .itemName = request.entryItemName,
                                       .setName = request.setName});
            rankingVoteEntry->Rise();
        }),
        .openTickets = bind([this](const RankingVote::TicketRequest& request) {
            // Replaces the callback of the request before. The ticket pop-up was wired in
            // createScreens() to call whatever stands here when a purchase is done.
            afterPurchase_ = request.bought;
            rankingVoteYellRecover->setActive(true);
            rankingVoteYellRecover->setInfo(request.contestId, request.ticketPrice, request.contestName);
            rankingVoteYellRecover->Rise();
        }),
        .openSeriousYell = bind([this](const RankingVote::SeriousYellRequest& request) {
            seriousYellSelection->open();
            // The selection hands back a command that is not yet sent; the refusals are added and
            // the sending is done in the lambda. onReply is copied into it, because `request` is a
            // reference that need not outlive this call.
            seriousYellSelection->setContestInfo(
                request.targetId, request.contestId,
                [onReply = request.onReply](Command vote) {
                    // As a plain yell's: the screen loads again, or the scene starts again on its list.
                    const Action reload = [] {
                        if (auto* vote = dynamic_cast<RankingVote*>(RankingScene::current()->page(RankingKind::Vote)))
                            vote->reload();
                    };
                    RankingVote::withYellRefusals(vote, reload).send(onReply);
                },
                false);
        })};
}

/// The pop-ups that the card opens find each other under `popups()` by their names.
void RankingBase::createCardPopups() {
    // `again` brings back the pages that were set aside, while `reload` starts the scene anew on
    // its list. The two voting actions below prefer the open voting screen and restart the scene
    // only when there is none.
    const Action again = bind(&RankingBase::comeBack);
    const Action reload = [] { RankingScene::restart(); };
    // A proposal is made from an entrant's card: the voting screen fetches the friends again and stays.
    const Action voteAgain = [] {
        // The scene is looked up at the time of the call, as nothing is captured. If it is gone by
        // then, `vote` is null and the restart takes over.
        RankingScene* scene = RankingScene::current();
        auto* vote = scene ? dynamic_cast<RankingVote*>(scene->page(RankingKind::Vote)) : nullptr;
        if (vote && vote->isOpen()) return vote->requestFriendList();
        RankingScene::restart();
    };
    // A declined proposal starts the vote screen again.
    const Action voteFromStart = [] {
        RankingScene* scene = RankingScene::current();
        auto* vote = scene ? dynamic_cast<RankingVote*>(scene->page(RankingKind::Vote)) : nullptr;
        if (vote && vote->isOpen()) return vote->reload();
        RankingScene::restart();
    };
    // The present and warehouse views hang from gui_ beside the screens. Both their ways out, back
    // and failed, lead to comeBack(), so the pages that stepped aside return in either case.
    friendPresent = gui_->spawn<FriendPresent>(
        "FriendPresent",
        FriendPresent::Host{
            .wayBack = FriendPresent::always({"contestBtn", "button_335"}), .back = again, .failed = again});
    friendWarehouse = gui_->spawn<FriendWarehouse>(
        "FriendWarehouse", FriendWarehouse::Host{.backPicture = [] { return std::string("button_335"); },
                                                 .back = again,
                                                 .failed = again,
                                                 .openPresent = bind(&RankingBase::openPresent)});
    // The card searches node() for its pop-ups, which is the parent that CardPopups::spawn() gets
    // below. It must exist before that call, which takes it as an argument.
    friendUserPopup =
        node().spawn<UserCard>("FriendUserPopup", UserCard::Host{.popups = node(),
                                                                 .openPresent = bind(&RankingBase::openPresent),
                                                                 .openWarehouse = bind(&RankingBase::openWarehouse),
                                                                 .hideScreen = bind(&RankingBase::stepAside)});
    CardPopups::spawn(node(), friendUserPopup,
                      {.afterRefusal = reload,
                       .proposals = {.refresh = voteAgain,
                                     .declined = voteFromStart,
                                     .recover = voteAgain,
                                     .proposedText = T::_("ProposeInvite#680")},
                       .divorces = {.sceneStep = &DivorceConfirm::toFriendList}});
    // The card's room yells leave the menu alone here, and a level-up after one shows in the scene's own pop-up.
    RankingYellManager::instance().Setup(node(), {}, marriageLevelUpPop);
}

void RankingBase::onStep() {
    // The exchange yields the earlier value: false on the first step, which opens the screen, and
    // true on every later one, which returns here.
    if (std::exchange(opened_, true)) return;
    openFirstScreen();
}

/// Only the list, the standings and the voting screen are ever asked for; anything else leaves the menu alone.
void RankingBase::openFirstScreen() {
    const RankingKind kind = AppFunc::getGameData().m_rankingKind;
    // Values outside the range are turned away before switchTo() uses the kind as an index into
    // pages_. Receipt is named on its own because createScreens() registers no page for it.
    if (kind == RankingKind::Receipt || static_cast<int>(kind) < 0 || static_cast<int>(kind) >= kRankingKindCount) {
        // No page opens on this path, so the load mask is taken off here.
        appManager().loadMaskActive(false);
        return;
    }
    switchTo(kind);
}

void RankingBase::openCard(const FriendUser& user) {
    AppFunc::getGameData().m_selectUserId = user.user_id;
    friendUserPopup->showContact(user, UserCard::State::Friend);
}

void RankingBase::openPresent(const UserStatus& receiver) {
    // The pages are remembered and switched off before the view opens, so that comeBack() finds
    // them however early the view reports back.
    stepAside();
    friendPresent->SetInfo(receiver);
    friendPresent->open();
}

void RankingBase::openWarehouse(const UserStatus& user, const UserWearAvatar& outfit) {
    stepAside();
    friendWarehouse->SetInfo(user, outfit);
    friendWarehouse->open();
}

void RankingBase::stepAside() {
    for (const Handle<RankingPage>& shown : pages_) {
        // A page whose node is already off is not recorded again. The card can call stepAside()
        // through hideScreen and then once more through openPresent(), and the second call leaves
        // the list as it is.
        if (!shown || !shown->isOpen() || !shown->node().activeSelf()) continue;
        shown->node().setActive(false);
        steppedOver_.push_back(shown);
    }
}

void RankingBase::comeBack() {
    // The list is emptied before the loop, so each page is brought back once and the next
    // stepAside() starts from nothing. A handle is tested because its page may have been destroyed
    // in the meantime.
    for (const Handle<RankingPage>& page : std::exchange(steppedOver_, {})) {
        if (page) page->node().setActive(true);
    }
    // What was given or seen there may have changed the counts behind the cards.
    if (auto* vote = dynamic_cast<RankingVote*>(page(RankingKind::Vote)); vote && vote->isOpen()) vote->reload();
}

} // namespace grelo
