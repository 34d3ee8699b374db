#include "game/startup/title_base.h"

#include "game/core/app_settings.h"
#include "game/core/define_app.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/farm/farm_screen.h"
#include "game/menu/short_menu_setting.h"
#include "game/net/command.h"
#include "game/net/external_resouce_manager.h"
#include "game/net/failure_popups.h"
#include "game/notices/rotation_banner.h"
#include "game/startup/data_update.h"
#include "game/startup/login.h"
#include "game/startup/purchase_recovery.h"
#include "game/startup/title_screen.h"
#include "game/ui/app_manager.h"
#include "game/ui/config_file_setting.h"
#include "game/ui/loading.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"
#include "game/ui/transition_image.h"
#include "game/ui/windows/error_wnd.h"
#include "platform/browser.h"

namespace grelo {

void TitleBase::onStart() {
    AppManager& root = appManager();
    root.Init();
    root.changeSceneFarmBGIsActive("Title");
    AppGameData& game = AppFunc::getGameData();
    game.m_selectFarmType = FarmType::Single;
    ConfigFileSetting::settingFileData();
    loadLoginData();
    playBGM("greloOne");

    node().layer = LayerName::GUI;
    screen_ = View(node()).add<TitleScreen>("GUI", bind([this] { start(startGame()); }),
                                            bind([this] { start(startSettings()); }));
    rotationBanner = RotationBanner::Instantiate(node());
    dataUpdate_ = node().spawn<DataUpdate>("DataUpdate");

    CommonFunc::destroyLoadingView();
    game.m_StartTime = DateTime::now();
    forgetFarmArt();
    if (game.m_appUpdateFlag) promptAppUpdate();
    requestRotationBanner();
}

void TitleBase::changeScene(Scene setScene) {
    screen_->setIdle(setScene == Scene::Update);
}

void TitleBase::promptAppUpdate() {
    ErrorWnd& prompt = *appManager().errorWnd;
    // No store sells this build: the message names the page that the button opens, where the new version is got.
    prompt.ChangeExplain(T::_("TitleBase#613", T::_("TitleBase#1"), AppDefine::APP_ANDROID_VERSION_SHORT,
                              AppFunc::getGameData().m_newAppVersionName));
    prompt.ChangeBtnTex(ErrorWnd::ButtonFace::Yes);
    prompt.ChangeYesBtnFunc([&prompt] {
        prompt.ChangeBtnTex(ErrorWnd::ButtonFace::Close);
        platform::browser().open(appSettings().storePage);
    });
    prompt.Rise();
}

void TitleBase::requestRotationBanner() {
    AppGameData& game = AppFunc::getGameData();
    // A failure reloads the title, which must not fail the same way for ever.
    if (game.m_prevSceneName == "Title" && game.m_requestRotationBannerFailed) return takeTouches();
    game.m_requestRotationBannerFailed = true;
    command("data.get_rotation_banner")
        .onRefusal(bind(&TitleBase::takeTouches))
        .send(bind(&TitleBase::getRequestRotationBannerInfo));
}

void TitleBase::getRequestRotationBannerInfo(const Json& reply) {
    rotationBanner->showReply(reply, RotationBanner::BannerPosition::TopRight);
    AppFunc::getGameData().m_requestRotationBannerFailed = false;
    takeTouches();
}

/// The load mask that brought the title in stays until the banner has answered.
void TitleBase::takeTouches() {
    appManager().loadMaskActive(false);
    changeScene(Scene::Update);
}

Task TitleBase::startGame() {
    co_await prepare(true);
    appManager().transitionImage.setIDList();
    co_await appManager().extResManager->masterData.updateConstData();
    co_await getEventInfoData();

    AppGameData& game = AppFunc::getGameData();
    game.m_selectFarmType = FarmType::Single;
    game.m_selectUserId = 0;
    // Also for a device without a player, such as one whose account has moved to another: what it holds goes to the
    // account that bought it.
    co_await recoverUnfinishedPurchase();
    CommonFunc::changeScene(loginFlag ? "MainFarm" : "UserEntry");
}

Task TitleBase::startSettings() {
    co_await prepare(false);
    openSettings();
}

/// The steps that Start and Setting share.
Task TitleBase::prepare(bool isGameStart) {
    changeScene(Scene::Wait);
    rotationBanner->setActive(false);

    loginFlag = co_await logIn();
    co_await dataUpdate_->updateResources(isGameStart);
    // A missing room sends the player back to the title, not to the friend list: no master data is loaded yet.
    if (loginFlag) co_await loadRoomSummary(T::_("TitleBase#1707"), [] { returnToTitle(); });
    co_await dataUpdate_->loadMasterData(isGameStart);
}

void TitleBase::openSettings() {
    using enum ShortMenuSetting::Owner;
    if (!shortMenuSetting) shortMenuSetting = node().spawn<ShortMenuSetting>("ShortMenuSetting");
    CommonFunc::destroyLoadingView();
    shortMenuSetting->openFor(loginFlag ? Title : NewcomerTitle, bind(&TitleBase::changeScene, Scene::Update));
}

} // namespace grelo
