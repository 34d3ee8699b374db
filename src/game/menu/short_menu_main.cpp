/*
 * Keeps one mode that says whether the bar, the grid or a pop-up has the screen, and derives from
 * it which buttons show and whether the scene underneath takes touches. The handlers set the mode
 * before they open anything; the settings list, the banner list and the notice page each get a
 * callback that sets it back. The constructor makes the grid and the pop-ups, while the status
 * panel and the bar wait for the first `setActive`. Each step also advances the AP clock and lets
 * the return-time manager check.
 */
#include "game/menu/short_menu_main.h"

#include "engine/scene/world.h"
#include "game/core/staging_player.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/menu/ap_item_detail.h"
#include "game/menu/ap_item_list.h"
#include "game/menu/ap_recover.h"
#include "game/menu/menu_bar.h"
#include "game/menu/menu_grid.h"
#include "game/menu/short_menu_setting.h"
#include "game/menu/status_panel.h"
#include "game/net/return_time_manager.h"
#include "game/notices/banner_list_window.h"
#include "game/notices/notice_detail.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/ui_hooks.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

// A larger depth lies farther back: the settings list on this layer stands at 5 and so in front of
// the curtain.
constexpr float curtainDepth = 9.5f;

bool onFarm() {
    return world().sceneName() == "MainFarm";
}

} // namespace

ShortMenuMain& ShortMenuMain::Instantiate() {
    return world().scene().spawn<ShortMenuMain>("ShortMenuMain");
}

ShortMenuMain::ShortMenuMain() {
    node().layer = LayerName::ShortMenu;
    node().setActive(false);
    // `farmGUIRiseFlg` keeps its default of false here, so on the farm this hook changes nothing.
    // The view hook after it has no such exception.
    uiHooks().showMenuButtons = bind([this](bool shown) { shortMenuActive(shown); });
    uiHooks().showMenuView = bind([this](bool shown) { shortMenuViewActive(shown); });

    // `leave` goes to `Popup` and not to `Bar`: the grid disappears, but the buttons stay hidden
    // and the scene stays without touch. The false given to `setBanner` makes the list close to
    // the grid from which it was opened.
    const MenuGrid::Actions actions{.close = bind(&ShortMenuMain::setMode, Mode::Bar),
                                    .settings = bind(&ShortMenuMain::openSettings),
                                    .banners = bind(&ShortMenuMain::setBanner, -1, false),
                                    .leave = bind(&ShortMenuMain::setMode, Mode::Popup)};
    gGUI_ = View(node()).group("GUI");
    grid_ = gGUI_.node().spawn<MenuGrid>("MENU", actions);
    // Behind every pop-up of the menu's layer, but not the status panel, which stays bright.
    curtain_ = View(node()).curtain().depth(curtainDepth).hidden();
    shortMenuSetting_ = node().spawn<ShortMenuSetting>("ShortMenuSetting");
    bannerListWindow_ = node().spawn<BannerListWindow>("BannerListWindow");
    noticeDetail_ = node().spawn<NoticeDetail>("NoticeDetail");
    shortMenuApRecover = node().spawn<ShortMenuApRecover>("ShortMenuApRecover", *this);
    shortMenuApRecItemList = node().spawn<ShortMenuApRecItemList>("ShortMenuApRecItemList", *this);
    shortMenuApRecItemDetail = node().spawn<ShortMenuApRecItemDetail>("ShortMenuApRecItemDetail", *this);
}

void ShortMenuMain::setActive(bool isActive) {
    node().setActive(isActive);
    // `status_` doubles as the mark that the view exists. The first call builds it even when
    // `isActive` is false.
    if (!status_) InitView();
}

void ShortMenuMain::InitView() {
    status_ =
        gGUI_.add<StatusPanel>("STATUS", bind(&ShortMenuMain::setApRecoverWindow), bind(&ShortMenuMain::OnMoneyShop));
    const MenuBar::Actions actions{
        .open = bind(&ShortMenuMain::OnOpen),
        .returnTime = bind(&ShortMenuMain::OnTimeButton, &ReturnTimeManager::requestNoticeInfo),
        .harvestAmountUpTime = bind(&ShortMenuMain::OnTimeButton, &ReturnTimeManager::requestHarvestNoticeInfo)};
    bar_ = gGUI_.add<MenuBar>("BTN", actions);
    menuBtn = bar_->menuBtn;
    connectTimeButtons();
}

void ShortMenuMain::connectTimeButtons() {
    ReturnTimeManager* manager = appManager().returnTimeManager.get();
    // Without a manager the return button shows anywhere and the harvest button on the farm. With
    // one, its flags must allow them too.
    bar_->returnTimeBtn->show(!manager || manager->btnReturnTimeActive);
    bar_->harvestAmountUpTimeBtn->show(onFarm() && (!manager || manager->btnHarvestAmountUpTimeActive));
    if (!manager) return;
    manager->setShortMenu({.returnTimeBtn = bar_->returnTimeBtn->node(),
                           .harvestAmountUpTimeBtn = bar_->harvestAmountUpTimeBtn->node(),
                           .refreshReturnTimeBtn = bindTo(*bar_, &MenuBar::UpdateReturnTimeBtnSprite),
                           .showNotice = bind(&ShortMenuMain::setNoticeDetail),
                           .restoreTouch = bind(&ShortMenuMain::setMode, Mode::Bar)});
}

void ShortMenuMain::onStep() {
    tickAp();
    if (appManager().returnTimeManager) appManager().returnTimeManager->check();
}

void ShortMenuMain::tickAp() {
    UserStatus& user = AppFunc::getUserData().m_user;
    apTempTime_ += world().deltaTime();
    // At most one point is added per step. With an interval of 300, a count of 299.9 is cut to 299
    // and waits; 300.02 is cut to 300, adds a point and starts again from zero.
    if (static_cast<int>(apTempTime_) < user.apInterval) return;
    apTempTime_ = 0;
    if (user.ap < user.apMax) ++user.ap;
    // Moves on at full AP as well, so the time stamp keeps pace with the intervals counted here.
    user.apUpdateDttm += user.apInterval;
}

// What is shown

void ShortMenuMain::shortMenuActive(bool isActive, bool farmGUIRiseFlg) {
    if (farmGUIRiseFlg || !onFarm()) showButtons(isActive);
}

void ShortMenuMain::shortMenuViewActive(bool isActive) {
    gGUI_.show(isActive);
}

bool ShortMenuMain::isViewActive() const {
    return gGUI_ && gGUI_.node().activeSelf();
}

void ShortMenuMain::setMode(Mode mode) {
    // The scene hears only of changes between covered and uncovered. Bar to Grid sends false, Grid
    // to Popup sends nothing, and Popup to Bar sends true. `mode_` must change before
    // `showButtons` runs, because that reads it.
    const bool wasCovering = std::exchange(mode_, mode) != Mode::Bar;
    const bool covering = mode != Mode::Bar;
    grid_->setActive(mode == Mode::Grid);
    // `Popup` leaves the curtain as it is. `openSettings` raises it, and going on to the grid or
    // the bar lowers it.
    if (mode != Mode::Popup) curtain_->hide();
    showButtons(!covering);
    if (covering != wasCovering) host.setTouch(!covering);
}

void ShortMenuMain::showButtons(bool shown) {
    if (!status_) return;
    // A request to show is refused while the menu covers the scene, and no request is remembered:
    // the return to `Bar` shows the buttons even if they had been hidden by a call before.
    const bool allowed = shown && mode_ == Mode::Bar;
    bar_->node().setActive(allowed);
    status_->showButtons(allowed);
}

void ShortMenuMain::setReturnTimeActive(bool active) {
    // Needs the bar, so `setActive` must have run. The manager's flag can veto showing but not
    // hiding.
    const ReturnTimeManager* manager = appManager().returnTimeManager.get();
    bar_->returnTimeBtn->show(active && (!manager || manager->btnReturnTimeActive));
}

void ShortMenuMain::showStartFarmHarvestMoneyEffect() {
    status_->playCoinEffect();
}

// The buttons

void ShortMenuMain::OnOpen() {
    if (!appManager().isActiveLoadMask()) setMode(Mode::Grid);
}

void ShortMenuMain::OnTimeButton(void (ReturnTimeManager::*requestNotice)()) {
    ReturnTimeManager* manager = appManager().returnTimeManager.get();
    // Checked before the mode changes, since `Popup` without a request under way would leave the
    // scene covered. The manager finds its way back through the callbacks from
    // `connectTimeButtons`.
    if (!manager || appManager().isActiveLoadMask()) return;
    setMode(Mode::Popup);
    (manager->*requestNotice)();
}

void ShortMenuMain::OnMoneyShop() {
    playSE("tap");
    setMode(Mode::Popup);
    goToGoldShop();
}

void ShortMenuMain::openSettings() {
    setMode(Mode::Popup);
    curtain_->show();
    // Leaving the list sets `Grid`, which brings back the grid and also takes the curtain away.
    shortMenuSetting_->openFor(ShortMenuSetting::Owner::ShortMenu, bind(&ShortMenuMain::setMode, Mode::Grid));
}

// AP recovery

void ShortMenuMain::setApRecoverWindow() {
    apRecoverBtnActive(true);
    shortMenuApRecover->open();
}

void ShortMenuMain::apRecoverBtnActive(bool isActive) {
    if (isActive) playSE("tap");
    setMode(isActive ? Mode::Popup : Mode::Bar);
}

void ShortMenuMain::itemUsed() const {
    // The host's action replaces the default entirely. The default starts the queued shows only if
    // there are some and none is playing yet.
    if (host.afterItemUse) return host.afterItemUse();
    const StagingPlayer& shows = appManager().StagingPlayerObj;
    if (!shows.IsEmptyStagingList() && !shows.IsPlayStage()) appManager().StagingAction();
}

// Banners and notices

void ShortMenuMain::setBanner(int bannerId, bool showMenu) {
    setMode(Mode::Popup);
    bannerListWindow_->show(appManager().bannerInfoList, bannerId);
    bannerListWindow_->afterClose = bind(&ShortMenuMain::setMode, showMenu ? Mode::Bar : Mode::Grid);
}

void ShortMenuMain::setNoticeDetail(const NoticeInfo& info) {
    setMode(Mode::Popup);
    noticeDetail_->show(info);
    // The page is also handed out by `noticeDetail()`, so the way back is set at each showing and
    // not once in the constructor.
    noticeDetail_->afterClose = bind(&ShortMenuMain::setMode, Mode::Bar);
}

NoticeDetail* ShortMenuMain::noticeDetail() {
    return noticeDetail_.get();
}

} // namespace grelo
