/*
 * Builds the board scene and moves between its screens. `onStart` makes the screens, then the
 * shared pop-ups, and the first `onStep` opens the screen for the chosen board. From then on
 * control passes through `pages_`: a pop-up names a `BBSScene`, and `showAgain`, `reload` or
 * `switchTo` finds the page for it. The shared pop-ups get callbacks into these methods, while the
 * boards' own screens get the root itself. The chosen board and owner are read from the game data
 * at each call, so they are not copied here.
 */
#include "game/board/bbs_base.h"

#include "engine/scene/world.h"
#include "game/board/common/bbs_all_res_list_pop.h"
#include "game/board/common/bbs_all_response.h"
#include "game/board/common/bbs_all_top_list_pop.h"
#include "game/board/common/topic_create.h"
#include "game/board/common/topic_list_base.h"
#include "game/board/common/topic_search.h"
#include "game/board/gains.h"
#include "game/board/personal/bbs_main.h"
#include "game/board/personal/bbs_main_list_pop.h"
#include "game/board/personal/bbs_reply.h"
#include "game/board/personal/bbs_reply_list_pop.h"
#include "game/board/personal/bbs_reply_topic_pop.h"
#include "game/board/shared/bbs_define_text.h"
#include "game/board/shared/bbs_delete.h"
#include "game/board/shared/bbs_good_pop.h"
#include "game/board/shared/bbs_greeting_edit.h"
#include "game/board/shared/bbs_report.h"
#include "game/couple/interior/interior_manager.h"
#include "game/couple/marriage_level_up_pop.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/menu/short_menu_main.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/loading.h"
#include "game/ui/sound_player.h"

namespace grelo {

// Behind every pop-up of the layer.
BBSPage::BBSPage()
    : Popup({.frame = "",
             .layer = LayerName::GUI,
             .depth = 10,
             .curtain = Curtain::None,
             .entrance = Entrance::InPlace}) {}

BBSScreen* BBSScreen::current() {
    return BBSBase::current();
}

// The scene's name is checked first, so a node called Base in another scene is never taken for the
// board's root.
BBSBase* BBSBase::current() {
    if (world().sceneName() != "BBS") return nullptr;
    const Node* root = world().scene().child("Base");
    return root ? root->get<BBSBase>() : nullptr;
}

// Does nothing for a scene without a page, such as `Living`, which `createScreens` does not
// register.
void BBSScreen::showAgain(BBSScene scene) const {
    if (BBSPage* shown = page(scene)) shown->comeBack();
}

// The node is switched on before the fetch is asked for, because the page does its fetching in a
// later step.
void BBSScreen::reload(BBSScene scene) const {
    if (BBSPage* shown = page(scene)) {
        shown->comeBack();
        shown->reload();
    }
}

// `to` must have a registered page, as it is used without a check; `from` need not have one. When
// both name the same page it is opened anew and stays on show, since hiding it afterwards would
// leave the scene empty.
void BBSScreen::switchTo(BBSScene from, BBSScene to) const {
    BBSPage& next = *pages_[static_cast<int>(to)];
    next.openPage();
    if (BBSPage* left = page(from); left && left != &next) left->setActive(false);
}

BBSKind BBSScreen::kind() const {
    return AppFunc::getGameData().m_bbsKind;
}

// A selected id of 0 stands for the player. With player 7, a selection of 0 and one of 7 both give
// 7, so both count as the own board.
int BBSScreen::ownerId() const {
    const int selected = AppFunc::getGameData().m_selectUserId;
    return selected == 0 ? AppFunc::getUserData().m_user.id : selected;
}

bool BBSScreen::isOwnBoard() const {
    return ownerId() == AppFunc::getUserData().m_user.id;
}

// Passes the selection on as it is, 0 included, so the new scene shows the same owner's board.
void BBSScreen::restart(BBSKind kind) {
    goToBoard(kind, AppFunc::getGameData().m_selectUserId);
}

void BBSScreen::announce(std::string message, Action then) const {
    announceGains(marriageLevelUpPop.get(), std::move(message), std::move(then));
}

void BBSBase::onStart() {
    appManager().changeSceneFarmBGIsActive(world().sceneName());
    playBGM("marriage");
    gui_ = node().addChild("GUI");
    gui_->layer = LayerName::GUI;
    // The search starts afresh at every visit; the lists copy a committed search themselves.
    m_related = BBSRelatedKind::All;
    // These fields live in `BBSScreen` and are what the search pop-up edits, so a choice left
    // uncommitted does not outlast the scene.
    m_genre = -1;
    m_code.clear();
    m_text.clear();
    m_watchBitFlag = BBSWatchBitFlagKind::None;

    // Both calls hang nodes under `gui_`, which must exist by now. The screens receive `*this`
    // while handles of later screens, the shared pop-ups and `shortMenu` are still empty, so their
    // constructors must not use those.
    createScreens();
    createSharedPopups();

    shortMenu = ShortMenuMain::Instantiate();
    shortMenu->setActive(true);
    // The record of the room contest is the yell manager's, which the thread and its pop-ups share.
    RankingYellManager::instance().Setup(node(), shortMenu, marriageLevelUpPop);
    CommonFunc::destroyLoadingView();
}

/// One line a screen, all hidden. Screens first, so that every pop-up stands in front of them.
void BBSBase::createScreens() {
    // The personal board; the owner's room lies behind its thread.
    interiorManager = &InteriorManager::Instantiate(*gui_, InteriorScene::BBSReply);
    // `addPage` also enters the screen in `pages_`, which makes it reachable by its `BBSScene`.
    // The list pop-ups below are only spawned, so nothing can go back to them through `page`.
    bbsMain = addPage<BBSMain>(BBSScene::BBS, gui_->spawn<BBSMain>("BBSMain", *this));
    bbsReply = addPage<BBSReply>(BBSScene::Reply, gui_->spawn<BBSReply>("BBSReply", *this));
    bbsMainListPop = gui_->spawn<BBSMainListPop>("BBSMainListPop", *this);
    bbsReplyListPop = gui_->spawn<BBSReplyListPop>("BBSReplyListPop", *this);
    bbsReplyTopicPop = gui_->spawn<BBSReplyTopicPop>("BBSReplyTopicPop", *this);

    // The common board
    bbsAllFirstList = addPage<BBSALLFirstList>(BBSScene::FirstView,
                                               gui_->spawn<BBSALLFirstList>(BBSALLFirstList::OBJECT_NAME, *this));
    bbsAllThread = addPage<BBSAllThread>(BBSScene::Thread, gui_->spawn<BBSAllThread>(BBSAllThread::OBJECT_NAME, *this));
    bbsAllWatchList =
        addPage<BBSAllWatchList>(BBSScene::Watch, gui_->spawn<BBSAllWatchList>(BBSAllWatchList::OBJECT_NAME, *this));
    bbsAllResponse = addPage<BBSAllResponse>(BBSScene::Response, gui_->spawn<BBSAllResponse>("BBSAllResponse", *this));
    bbsAllCreate = gui_->spawn<BBSAllCreate>("BBSAllCreate", *this);
    bbsAllSearch = gui_->spawn<BBSAllSearch>("BBSAllSearch", *this);
    bbsAllTopListPop = gui_->spawn<BBSAllTopListPop>("BBSAllTopListPop", *this);
    bbsAllResListPop = gui_->spawn<BBSAllResListPop>("BBSAllResListPop", *this);
}

/// The pop-ups that both boards share, in front of both boards' own.
void BBSBase::createSharedPopups() {
    // `restart` is static and needs no root; the delete and the good pop-up share this one
    // callback.
    const Callback<BBSKind> restart = bind([](BBSKind board) { BBSScreen::restart(board); });
    bbsDefineText = gui_->spawn<BBSDefineText>(
        "BBSDefineText", BBSDefineText::Host{.back = bind([this](BBSScene from) { showAgain(from); }),
                                             .copied = bind([this](BBSScene from) {
                                                 // Unlike `back`, this lets the page react to the
                                                 // copied phrase: unless a page overrides it, it
                                                 // comes back and fetches its list too.
                                                 if (BBSPage* shown = page(from)) shown->phraseCopied();
                                             })});
    bbsReport = node().spawn<BBSReport>("BBSReport");
    bbsDelete = gui_->spawn<BBSDelete>("BBSDelete",
                                       BBSDelete::Host{.afterDelete = bind(&BBSBase::afterDelete), .restart = restart});
    bbsGreeting = gui_->spawn<BBSGreetingEdit>(
        "BBSGreetingEdit", BBSGreetingEdit::Host{.updated = bind([this](const std::string& text, int colour) {
                                                     if (bbsMain) bbsMain->setComment(text, colour);
                                                 })});
    bbsGoodPop =
        node().spawn<BBSGoodPop>("BBSGoodPop", BBSGoodPop::Host{.back = bind([this](BBSScene from) {
                                                                    // The action pop-up that stepped aside for the
                                                                    // list.
                                                                    if (from == BBSScene::BBS && bbsMainListPop)
                                                                        bbsMainListPop->node().setActive(true);
                                                                    // Only the personal board's two scenes have an
                                                                    // action pop-up to bring back here; for any other
                                                                    // scene this callback changes nothing.
                                                                    if (from == BBSScene::Reply && bbsReplyListPop)
                                                                        bbsReplyListPop->node().setActive(true);
                                                                }),
                                                                .restart = restart});
    marriageLevelUpPop = node().spawn<MarriageLevelUpPop>("MarriageLevelUpPop");
}

/// A deleted topic takes the common board's thread away; anything else reloads the screen it was deleted from.
void BBSBase::afterDelete(BBSScene post, BBSScene from) {
    // Tested by both values: a post of another kind deleted from `Response` leaves the thread in
    // place and only reloads it. `switchTo` opens the topic list with a fresh fetch.
    if (post == BBSScene::BBS && from == BBSScene::Response) return switchTo(BBSScene::Response, BBSScene::Thread);
    reload(from);
}

void BBSBase::onStep() {
    // `exchange` returns the old value, so the first step gets past this line and every later one
    // returns.
    if (std::exchange(opened_, true)) return;
    openFirstBoard();
}

// Calls `openPage` directly, since no screen is on show yet that `switchTo` would have to hide.
void BBSBase::openFirstBoard() {
    switch (kind()) {
    case BBSKind::Normal: return bbsMain->openPage();
    case BBSKind::All: return bbsAllFirstList->openPage();
    }
}

// The record belongs to the yell manager's instance, not to this scene. Without the reset, the
// contest of the last owner on view would still seem to run after the scene is gone.
void BBSBase::onDestroy() {
    interiorContestInfo.contestId = -1;
}

} // namespace grelo
