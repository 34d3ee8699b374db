/*
 * Carries the course that the ranking screens share: a header, a dragged list and a subclass's
 * content are built first, then data is fetched to fill them. `openPage` starts `load`, which
 * reads the catalogue, sets the banner and hands over to the subclass through `loadOwn`. Which
 * ranking is selected, and of which family, is kept in the game data that the screens share. The
 * button handlers leave through the scene's root or through the destinations outside the scene.
 */
#include "game/contests/ranking/ranking_screen.h"

#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/menu/short_menu_main.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/loading.h"
#include "game/ui/sound_player.h"

namespace grelo {

RankingPage::RankingPage()
    : Popup({.frame = "",
             .layer = LayerName::GUI,
             .depth = 10,
             .curtain = Curtain::None,
             .entrance = Entrance::InPlace}) {}

RankingScreen::RankingScreen(RankingScene& root, RankingFrame frame) : root_(root), frame_(frame) {}

void RankingScreen::openPage() {
    // Drops a load still waiting from an earlier opening, so that two loads never fill this screen
    // at once.
    loading_.stop();
    setActive(true);
    if (root_.shortMenu) root_.shortMenu->shortMenuActive(true);
    loading_ = start(load());
}

// The overlay and the mask come down only after `loadOwn` has returned, so they span both commands
// and an override need not lower them itself.
Task RankingScreen::load() {
    co_await nextFrame();
    // The page may have been closed during that frame, and then nothing is sent.
    if (!isOpen()) co_return;
    const Json reply = co_await command("ranking.list").otherwise(T::_(frame_.listErrorKey), wayBack()).keepOverlay();
    catalogue_.read(reply);
    showBanner();
    co_await loadOwn();
    appManager().loadAndServerObjActive(false);
    appManager().loadMaskActive(false);
}

Action RankingScreen::wayBack() const {
    return [] { RankingScene::restart(); };
}

// The order matters: `InitContent` places things against the header's buttons and background, and
// may use `list()`, which dereferences a handle that `placeList` sets.
void RankingScreen::InitView(const View& view) {
    AppFunc::getGameData().m_naviKind = NaviKind::Ranking;
    InitHeader(view);
    const Rect area = windowArea();
    // The frame gives a share and `placeList` takes units: at 0.1, a window 600 units high shows
    // its marks from 60 units on.
    placeList(area, frame_.markSlack * area.height);
    InitContent(view);
}

Rect RankingScreen::windowArea() const {
    return screenView().part(frame_.centre, frame_.window);
}

// May be called again on the same view. The old list goes with its rows, so no reference from an
// earlier `list()` may be kept across the call.
Scroller& RankingScreen::placeList(Rect area, float markSlack, std::string background) {
    if (list_) list_->node().destroy();
    list_ = view().add<Scroller>(
        "List",
        ScrollerStyle{
            .area = area, .background = std::move(background), .markSlack = markSlack, .tapReach = frame_.tapReach});
    return *list_;
}

void RankingScreen::InitHeader(const View& screen) {
    background = screen.picture("background", "window_041").at(0.5f, 0.5f);
    title = screen.text("title", T::_(frame_.titleKey), frame_.titleSize).on(*background, 0.5101f, 0.8229f);
    period = screen.text("period", T::_(frame_.periodKey), frame_.periodSize)
                 .on(*background, 0.8392f, 0.5862f, Anchor::UpperLeft)
                 .hidden();
    // The placeholder stands until the catalogue names the banner.
    banner = screen.picture("banner", "banner_null").at(0, 1, Anchor::UpperLeft).scaled(0.5625f);
    buildButtons(screen);
}

// The header's buttons hang in a chain from the right edge: back, result, prize, rule, rank. Each
// is placed by the one before, so these lines cannot change places freely. The handlers are
// pointers to members, which still dispatch virtually, so a subclass's override is what a tap
// reaches.
void RankingScreen::buildButtons(const View& screen) {
    auto button = [&](const char* name, const char* picture, void (RankingScreen::*handler)()) -> GUI3DTextureBase& {
        return screen.button(name, picture, bind(handler)).silent().hidden();
    };
    backBtn = button("backBtn", frame_.backPicture, &RankingScreen::OnList).shown(true).at(1, 1, Anchor::UpperRight);
    const bool regular = AppFunc::getGameData().m_rankingRSKind == RankingRSKind::Regular;
    resultBtn = button("resultBtn", regular ? "button_212" : "button_204", &RankingScreen::OnResult).leftOf(*backBtn);
    prizeBtn = button("prizeBtn", "button_211", &RankingScreen::OnPrize).leftOf(*resultBtn);
    ruleBtn = button("ruleBtn", "button_210", &RankingScreen::OnRule).leftOf(*prizeBtn);
    rankBtn = button("rankBtn", "button_209", &RankingScreen::OnRank).leftOf(*ruleBtn);
    eventPopBtn = button("eventPopBtn", "button_106", &RankingScreen::OnPopup).on(*banner, 1, 1, Anchor::UpperLeft);
    gachaBtn = button("gachaBtn", "button_184", &RankingScreen::OnGacha);
    gachaBtn->on(*backBtn, 1, 0, Anchor::UpperRight);
    shopBtn = button("shopBtn", "button_138", &RankingScreen::OnShop);
    shopBtn->on(*gachaBtn, 1, 0, Anchor::UpperRight);
    entryBtn = button("entryBtn", "button_214", &RankingScreen::OnVoteEntry).at(1, 0.2f, Anchor::MiddleRight);
    voteBtn = button("voteBtn", frame_.kind == RankingKind::Rank ? "button_335" : "button_215", &RankingScreen::OnVote);
    voteBtn->on(*entryBtn, 1, 1, Anchor::LowerRight);
}

void RankingScreen::showBanner() {
    if (!banner) return;
    const RankingBanner* found = catalogue_.selectedBanner();
    // Without an entry or an image path, the placeholder stays.
    if (!found || found->imagePath.empty()) return;
    banner->setDlBannerTexture(found->imagePath, found->imageVersion);
}

void RankingScreen::showPeriod(std::string text) {
    if (!period) return;
    period->ChangeText(std::move(text));
    period->show();
}

void RankingScreen::prelude() {
    // Scrolling to the offset where the list already stands ends the glide without moving the
    // content.
    if (list_) list_->scrollTo(list_->offset());
    playSE("tap");
}

void RankingScreen::go(RankingKind to) {
    // The button of the screen on show only sounds, and nothing is loaded again.
    if (to == frame_.kind) return;
    root_.switchTo(to);
}

void RankingScreen::OnList() {
    prelude();
    go(RankingKind::List);
}

void RankingScreen::OnRank() {
    prelude();
    // Starts on the `Own` tab, whichever tab was picked last.
    root_.openStandings(RankingRankTabKind::Own);
}

void RankingScreen::OnRule() {
    prelude();
    go(RankingKind::Rule);
}

void RankingScreen::OnPrize() {
    prelude();
    go(RankingKind::Prize);
}

void RankingScreen::OnResult() {
    prelude();
    go(RankingKind::Result);
}

void RankingScreen::OnGacha() {
    prelude();
    goToGacha();
}

void RankingScreen::OnShop() {
    prelude();
    goToShop(ShopKind::Gold, ShopTabKind::Item);
}

} // namespace grelo
