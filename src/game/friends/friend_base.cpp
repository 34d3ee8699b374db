/*
 * Builds the friend scene's pages and pop-ups once and routes control between them. `onStart`
 * spawns them under one GUI node and wires them with callbacks; the first `onStep` opens the page
 * that the stored `m_friendKind` names, or plays the wedding. Later moves go through `showPage`,
 * while `openPresent` and `openWarehouse` hide the pages and open a screen of their own.
 * `checkArrivals` queues the friend list's notices and runs the list's continuation once the queue
 * is empty. The handles are filled in `onStart`, so whatever reaches a screen must run after it.
 */
#include "game/friends/friend_base.h"

#include "engine/scene/world.h"
#include "game/board/shared/bbs_greeting_edit.h"
#include "game/core/text.h"
#include "game/couple/divorce/divorce_apply.h"
#include "game/couple/marriage_status_popup.h"
#include "game/couple/wedding/propose_show.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/friends/arrivals/check_friend_popup.h"
#include "game/friends/card/card_popups.h"
#include "game/friends/card/user_card.h"
#include "game/friends/friend_apply.h"
#include "game/friends/list/friend_list.h"
#include "game/friends/list/friend_sort.h"
#include "game/friends/presents/friend_present.h"
#include "game/friends/requests/friend_advice.h"
#include "game/friends/requests/friend_apply_reply.h"
#include "game/friends/requests/friend_apply_request.h"
#include "game/friends/requests/friend_propose_list.h"
#include "game/friends/search/fountain_icon_popup.h"
#include "game/friends/search/friend_search.h"
#include "game/friends/search/friend_search_entry.h"
#include "game/friends/slots/friend_num_add_popup.h"
#include "game/friends/warehouse/friend_warehouse.h"
#include "game/friends/weddings/own_wedding.h"
#include "game/menu/short_menu_main.h"
#include "game/ui/app_manager.h"
#include "game/ui/loading.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

/// The first values of the filters and search conditions; what the player chose earlier in the run stays.
void fillEmptyConditions(SelectionState& selection, SexEnum sex) {
    if (selection.m_friendSortCateAKind.empty()) selection.m_friendSortCateAKind.assign(4, false);
    if (selection.m_friendSearchCateAKind.empty()) {
        selection.m_friendSearchCateAKind.assign(4, false);
        // The other sex; a player of neither sex starts with no sex chosen.
        if (sex == SexEnum::Man) selection.m_friendSearchCateAKind[1] = true;
        if (sex == SexEnum::Woman) selection.m_friendSearchCateAKind[0] = true;
    }
    // Seven texts, empty except slot 2. They are filled only while the list is empty, so a second
    // visit keeps what was chosen.
    if (selection.m_friendSearchCateBKind.empty()) {
        selection.m_friendSearchCateBKind.assign(7, "");
        selection.m_friendSearchCateBKind[2] = "1";
    }
    // Set before a change to the search after a divorce: look among all stances once.
    if (std::exchange(selection.m_friendSerachDefaultSearchFlag, false)) selection.m_friendSearchCateBKind[6] = "0";
}

} // namespace

FriendBase* FriendBase::current() {
    const Node* root = world().scene().child("Base");
    return root ? root->get<FriendBase>() : nullptr;
}

void FriendBase::onStart() {
    appManager().changeSceneFarmBGIsActive(world().sceneName());
    playBGM("marriage");
    // Comes before the first spawn, so that no screen meets condition lists without their slots.
    fillEmptyConditions(AppFunc::getGameData(), AppFunc::getUserData().m_user.sex);

    Node& gui = node().addChild("GUI");
    gui.layer = LayerName::GUI;
    // Pages first, pop-ups after them, so that a pop-up stands in front of every page.
    friendList_ = gui.spawn<FriendList>("FriendList", *this);
    friendSearch_ = gui.spawn<FriendSearch>("FriendSearch", *this);
    friendApplyReply_ = gui.spawn<FriendApplyReply>("FriendApplyReply", *this);
    friendProposeList_ = gui.spawn<FriendProposeList>("FriendProposeList", *this);
    // `stancePicker_` is still empty here. The lambda captures `this` and reads the field when it
    // is called, by which time the spawn below has filled it; capturing the handle itself would
    // keep the empty one.
    friendSearchEntry_ = gui.spawn<FriendSearchEntry>(
        "FriendSearchEntry",
        FriendSearchEntry::Host{.pickStance = bind([this](int stored) {
                                    stancePicker_->open(stored, MarriageStatusPopup::Mode::Condition,
                                                        bindTo(*friendSearchEntry_, &FriendSearchEntry::takeStance));
                                }),
                                .searchAgain = bind([this] {
                                    friendSearch_->InitPageNum();
                                    showPage(FriendKind::Search);
                                }),
                                .hidesMenuView = true});
    stancePicker_ = gui.spawn<MarriageStatusPopup>("MarriageStatusPopup");
    fountainIconPopup_ = gui.spawn<FountainIconPopup>("FountainIconPopup");
    friendSort_ = gui.spawn<FriendSort>("FriendSort", *this);
    friendPresent_ = gui.spawn<FriendPresent>(
        "FriendPresent", FriendPresent::Host{.back = bind([this] { showPage(FriendKind::FriendList); }),
                                             .failed = bind([] {
                                                 // `openPresent` left `Present` stored as the kind.
                                                 // It is set back before the scene loads again,
                                                 // because the new scene's first step reads it.
                                                 // `goTo` only makes the action; the second pair of
                                                 // brackets runs it.
                                                 AppFunc::getGameData().m_friendKind = FriendKind::FriendList;
                                                 goTo("Friend")();
                                             })});
    friendWarehouse_ = gui.spawn<FriendWarehouse>(
        "FriendWarehouse", FriendWarehouse::Host{.back = bind([this] { showPage(FriendKind::FriendList); }),
                                                 .failed = goTo("Friend"),
                                                 .openPresent = bind(&FriendBase::openPresent)});
    friendUserPopup_ = gui.spawn<UserCard>(
        "FriendUserPopup",
        UserCard::Host{.popups = gui,
                       .onClose = bind([this](const FriendUser& user) { friendList_->UpdateGoodStatus(user); }),
                       .openPresent = bind(&FriendBase::openPresent),
                       .openWarehouse = bind(&FriendBase::openWarehouse),
                       // The list comes back on that user's page.
                       .presentAsked = bind([this](int userId) { friendList_->presentUserID = userId; }),
                       .editGreeting = bind([this](const UserStatus& user) {
                           greeting_->setInfo(user.id, user.comment, 2, user.commentColor);
                           greeting_->open();
                       })});
    // In front of the card, which keeps the menu hidden until it closes itself.
    greeting_ = gui.spawn<BBSGreetingEdit>(
        "BBSGreetingEdit", BBSGreetingEdit::Host{.updated = bind([this](const std::string& text, int colour) {
                                                     friendUserPopup_->setComment(text, colour);
                                                 }),
                                                 .menuReturns = false});
    // Loads the whole scene again. `ResetKindScene`, used beside it below, reopens the page inside
    // the running scene and keeps the screens.
    const Action reload = goTo("Friend");
    const Handle<ProposeResult> proposeResult = node().spawn<ProposeResult>("ProposeResult");
    proposeShow_ = gui.spawn<ProposeShow>("ProposeShow", proposeResult);
    const CardPopups cardPopups = CardPopups::spawn(gui, friendUserPopup_,
                                                    {.afterRequest = bind(&FriendBase::ResetKindScene),
                                                     .afterCancel = bind(&FriendBase::afterCancel),
                                                     .afterReply = bind(&FriendBase::afterReply),
                                                     .afterRefusal = reload,
                                                     .proposals = {.refresh = reload,
                                                                   .withdrawn = bind(&FriendBase::ResetKindScene),
                                                                   .recover = reload,
                                                                   .proposedText = T::_("ProposeInvite#616")},
                                                     .divorces = {.sceneStep = &DivorceConfirm::toFriendList}});
    friendApply_ = cardPopups.apply;
    friendApplyConfirm_ = cardPopups.applyConfirm;
    friendApplyRequest_ = cardPopups.applyRequest;
    presentIntervalSend_ = cardPopups.presentIntervalSend;
    // The field is emptied before the action runs. If that action opens the next notice,
    // `openAdvice` or `openSuggestion` stores a new action in the same field, and clearing it
    // afterwards would lose that one.
    const Action arrivalDone = bind([this] { std::exchange(arrivalDone_, {})(); });
    friendAdvicePopup_ = gui.spawn<FriendAdvicePopup>(
        "FriendAdvicePopup",
        FriendAdvicePopup::Host{.onDone = arrivalDone, .onNext = bind([this](const FriendAdvice& next) {
                                                           checkPopup_->pending.advice = next;
                                                       })});
    friendApplyAdvice_ = gui.spawn<FriendApplyAdvice>(
        "FriendApplyAdvice", FriendApplyAdvice::Host{.onDone = arrivalDone, .afterRequest = bind([this] {
                                                                                // The player leaves for the search, so the way back
                                                                                // into the queue of notices is dropped before the
                                                                                // page changes.
                                                                                arrivalDone_ = {};
                                                                                showPage(FriendKind::Search);
                                                                            })});
    friendNumAddPopup_ = gui.spawn<FriendNumAddPopup>(
        "FriendNumAddPopup", FriendNumAddPopup::Host{.afterPurchase = bind(&FriendBase::ResetKindScene)});
    checkPopup_ = gui.spawn<CheckFriendPopup>(
        "CheckFriendPopup",
        CheckFriendPopup::Host{
            .openAdvice = bind([this](const FriendAdvice& advice, Action done) {
                arrivalDone_ = std::move(done);
                friendAdvicePopup_->setinfo(advice);
                friendAdvicePopup_->open();
            }),
            .openSuggestion = bind([this](const UserStatus& user, const UserWearAvatar& avatar, Action done) {
                arrivalDone_ = std::move(done);
                friendApplyAdvice_->setinfo(user, avatar);
                friendApplyAdvice_->open();
            })});

    ShortMenuMain::Instantiate().setActive(true);
    CommonFunc::destroyLoadingView();
}

void FriendBase::onStep() {
    // `exchange` returns the old value: false on the first step, which goes on, and true on each
    // later one, which stops here.
    if (std::exchange(opened_, true)) return;
    const AppGameData& game = AppFunc::getGameData();
    // Must be tested before `page`, which has no case for `ProposeShow` and would open the friend
    // list instead.
    if (game.m_friendKind == FriendKind::ProposeShow) return startWedding();
    // Opened directly and not through `showPage`: no page is on show yet, and the stored kind
    // stays as it was.
    page(game.m_friendKind).openPage();
}

/// The player has just married: the own outfit in the player's part, the spouse's in the other.
void FriendBase::startWedding() {
    const AppGameData& game = AppFunc::getGameData();
    const AppUserData& own = AppFunc::getUserData();
    // Each part is derived from `m_proposePart` so that the two always differ: Wife gives a
    // Husband as spouse, and any other value makes the player the Husband and the spouse the Wife.
    // Both outfits are set before the show starts.
    const PartEnum spouse = game.m_proposePart == PartEnum::Wife ? PartEnum::Husband : PartEnum::Wife;
    proposeShow_->setAvatar(own.m_wearAvatar, game.m_proposePart == PartEnum::Wife ? PartEnum::Wife : PartEnum::Husband,
                            own.m_user);
    proposeShow_->setAvatar(game.m_propUserAvatar, spouse, game.m_propUserStatus);
    proposeShow_->start();
}

void FriendBase::onDestroy() {
    // The remembered page is for the way back within one visit. A scene entered anew starts at
    // page 0.
    AppFunc::getGameData().m_friendListPage = 0;
}

// Maps a kind to one that has a page, so `Present` becomes `FriendList`. `page` has the same
// cases: a kind added to one of the two switches alone would still open the list.
FriendKind FriendBase::pageKind(FriendKind kind) {
    switch (kind) {
    case FriendKind::Search:
    case FriendKind::ApplyConfirm:
    case FriendKind::ProposeList: return kind;
    default: return FriendKind::FriendList;
    }
}

FriendPage& FriendBase::page(FriendKind kind) {
    switch (pageKind(kind)) {
    case FriendKind::Search: return *friendSearch_;
    case FriendKind::ApplyConfirm: return *friendApplyReply_;
    case FriendKind::ProposeList: return *friendProposeList_;
    default: return *friendList_;
    }
}

void FriendBase::hidePages() {
    // Hides all of them, so that callers need not know which one is on show. The kind of a new
    // page belongs in this list too, or that page would stay visible behind the next one.
    for (const FriendKind each :
         {FriendKind::FriendList, FriendKind::Search, FriendKind::ApplyConfirm, FriendKind::ProposeList}) {
        page(each).setActive(false);
    }
}

void FriendBase::showPage(FriendKind kind) {
    // Mapped before it is stored: `showPage(FriendKind::Present)` stores `FriendList`, and a later
    // `ResetKindScene` opens that. Hiding comes before opening, so a page that is already on show
    // also starts again from nothing.
    kind = pageKind(kind);
    hidePages();
    AppFunc::getGameData().m_friendKind = kind;
    page(kind).openPage();
}

// The proposal list opens again on the received side; only the list's own button picks the sent one.
void FriendBase::ResetKindScene() {
    AppGameData& game = AppFunc::getGameData();
    if (game.m_friendKind == FriendKind::ProposeList) game.m_friendPropKind = FriendPropKind::Request;
    showPage(game.m_friendKind);
}

void FriendBase::checkArrivals(Action whenDone) {
    arrivalsDone_ = std::move(whenDone);
    // Each notice is handed over once: a re-sort runs the queue again without showing it twice.
    FriendList& list = *friendList_;
    CheckFriendPopup::Pending& pending = checkPopup_->pending;
    // A notice is written to `pending` only if the list has a new one; anything still waiting
    // there from before stays. For the suggestion, -1 means none.
    if (std::exchange(list.friendMarriage, false)) pending.wedding = list.weddingData;
    if (list.advice) pending.advice = std::exchange(list.advice, std::nullopt);
    if (list.suggestionId != -1) pending.suggestionId = std::exchange(list.suggestionId, -1);
    nextArrival();
}

void FriendBase::nextArrival() {
    // Hands itself over as the continuation, so each closed notice leads to the next call. When
    // `checkMyPagePopup` returns false the queue is over and the list's action runs, taken out of
    // the field first so that it runs once and may store another.
    if (!checkPopup_->checkMyPagePopup(bind(&FriendBase::nextArrival))) std::exchange(arrivalsDone_, {})();
}

void FriendBase::startOwnWedding(const FriendWedding& wedding) {
    attendOwnWedding(wedding);
}

void FriendBase::openPresent(const UserStatus& receiver) {
    // Whichever page the present was asked from goes; the list keeps its page for the way back.
    if (friendList_->isOpen()) AppFunc::getGameData().m_friendListPage = friendList_->pageNow();
    // After the check above, since hiding the list would make `isOpen` false and its page number
    // would not be kept.
    hidePages();
    AppFunc::getGameData().m_friendKind = FriendKind::Present;
    friendPresent_->SetInfo(receiver);
    friendPresent_->open();
}

void FriendBase::openWarehouse(const UserStatus& user, const UserWearAvatar& outfit) {
    // Unlike `openPresent` it leaves `m_friendKind` alone, so a reload after a failure opens the
    // page the warehouse was asked from, whereas its `back` goes to the friend list.
    hidePages();
    friendWarehouse_->SetInfo(user, outfit);
    friendWarehouse_->open();
}

void FriendBase::openSlotPurchase() {
    // `friendSpace` comes from the list's last reply and is empty if the server named no next
    // purchase.
    friendNumAddPopup_->offer(friendList_->friendSpace);
}

} // namespace grelo
