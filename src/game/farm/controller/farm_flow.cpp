/*
 * Runs the farm screen as a chain of courses, coroutines of which run() keeps just one alive.
 * reload() fetches and builds the farm in load(), which ends in resume(); that opens the farm to
 * the player and leaves keepTime() ticking each frame. playShows() plays the shows and ends in
 * reload(). Since run() stops the course that calls it, these calls stand last in their courses.
 * The task in lateObjects_ is the exception: it runs beside the course until it is done or the
 * next downloadObjects() stops it.
 */
#include "game/farm/controller/farm_flow.h"

#include <algorithm>

#include "engine/base/scope_exit.h"
#include "game/core/server_clock.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/cells/back_land.h"
#include "game/farm/cells/back_sky.h"
#include "game/farm/cells/backdrop.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/cells/farm_object_image.h"
#include "game/farm/controller/action_batch.h"
#include "game/farm/controller/farm_camera.h"
#include "game/farm/controller/farm_loader.h"
#include "game/farm/controller/farm_wiring.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/farm/controller/time_of_day.h"
#include "game/net/download/download_controller.h"
#include "game/net/external_resouce_manager.h"
#include "game/ui/app_manager.h"

namespace grelo {
namespace {

bool lacksFullMasterData(const ExternalResouceManager& resources) {
    return !AppFunc::getUserData().m_user.getTutorialFlg() &&
           resources.masterData.loadDataType == MasterData::LoadDataType::Tutorial;
}

/// Does nothing while packages are still on their way.
Task loadFullMasterData(ExternalResouceManager& resources) {
    using enum ExternalResouceManager::VerCheckState;
    if (resources.state == Finish) {
        co_await resources.loadMasterData(true);
    } else if (resources.state == UpdateReady) {
        co_await resources.allDataUpdate(true);
    } else if (resources.getIsDlDataUpdated()) {
        co_await resources.updateMasterData(true);
    }
}

void lowerOverlay() {
    appManager().loadAndServerObjActive(false);
    appManager().loadMaskActive(false);
}

} // namespace

void FarmFlow::reload() {
    if (farm_.batch.running()) farm_.batch.abandon();
    farm_.SetTouchEnable(false);
    // The cells stand still from here until resume() switches them on again.
    farm_.cells.isActiveUpdateFlag = false;
    appManager().loadAndServerObjActive(true);
    run(Scene::FarmDataWait, load());
}

void FarmFlow::playShows() {
    farm_.SetTouchEnable(false);
    run(Scene::ShowWait, showThenReload());
}

void FarmFlow::resume() {
    lowerOverlay();
    farm_.uncover();
    FarmWiring::showMenuView(farm_, true);
    farm_.cells.isActiveUpdateFlag = true;
    // The list is taken out as it is handed over, so a later resume() passes an empty one and the
    // same level-up is not announced twice.
    farm_.cells.setTroutLevelUp(std::exchange(farm_.troutLevelIdxs, {}));
    run(Scene::Wait, keepTime());
}

void FarmFlow::run(Scene scene, Task course) {
    course_.stop();
    scene_ = scene;
    course_ = start(std::move(course));
}

// A course waits a frame before it acts, so that it has the last word over whoever started it. It also waits after
// handing over to others: if they started another course, this one must end before it does anything more.
Task FarmFlow::load() {
    co_await nextFrame();
    farm_.SetTouchEnable(false);
    FarmLoader loader(farm_);
    co_await loader.getServerFarmData();
    farm_.backLand.changeBackgroundFieldLevel(AppFunc::getUserData().m_farmFieldLevel);
    // Comes after the background has its field level, because the limits and the position of the
    // camera are taken from the background.
    farm_.camera.initCamera();
    co_await loader.getServerPossData();
    co_await loader.getCommonData();
    co_await downloadObjects();
    co_await FarmObjectImage::preloadObjects(AppFunc::getUserData().m_putObject, farm_.cells.animated());
    co_await FarmObjectImage::preloadCrops(AppFunc::getUserData().m_putCrop, farm_.cells.viewer(),
                                           farm_.cells.animated());

    // The cells are filled only now, when the farm data and the pictures of objects and crops have
    // been loaded.
    setData();
    showWeather();
    co_await until([] { return appManager().m_asynCount() == 0; });
    co_await checkResourceData();
    lowerOverlay();
    appManager().isActiveFarmMask(false);
    appManager().clearTips();

    scene_ = Scene::PopupWait;
    co_await FarmWiring::runEntryChecks(farm_);
    co_await nextFrame();
    resume();
}

Task FarmFlow::downloadObjects() {
    // Ends the waiting task of an earlier load, so that no two of them wait side by side.
    lateObjects_.stop();
    // There are three cases: with no download running, the objects are fetched and awaited; in the
    // tutorial, a running one is waited for beside the course; otherwise nothing is done here.
    if (!downloads().isDownload()) {
        noteObjects();
        // Objects are drawn from the cache even in the tutorial, whose own pictures hold only crops and houses.
        co_await downloads().fetchNoted();
    } else if (AppFunc::getUserData().m_user.getTutorialFlg()) {
        // The tutorial goes on while its download runs, which brings them.
        lateObjects_ = start(showObjectsOnceDownloaded());
    }
}

void FarmFlow::noteObjects() const {
    DownloadController& download = downloads();
    const AppUserData& user = AppFunc::getUserData();
    const FileCategory files = farm_.cells.animated() ? FileCategory::Animation : FileCategory::Middle;
    // Drops what was noted before, so that the fetch asks only for this farm's objects.
    download.clearCheckResouceId();
    for (const auto& object : user.m_putObject) download.setCheckResouceData(ItemKind::Object, object.objectId, files);
    for (const auto& fixed : user.m_putFixedObject)
        download.setCheckResouceData(ItemKind::Object, fixed.objectId, files);
}

Task FarmFlow::showObjectsOnceDownloaded() {
    co_await until([] { return !downloads().isDownload(); });
    noteObjects();
    co_await downloads().fetchNoted();
    farm_.cells.showMissingPictures();
}

/// A player who has just finished the tutorial still has only its master data.
Task FarmFlow::checkResourceData() {
    ExternalResouceManager& resources = *appManager().extResManager;
    if (!lacksFullMasterData(resources)) co_return;

    farm_.cover();
    resources.downloadView.isVisible = true;
    resources.downloadView.Rise(!resources.getIsDlDataUpdated());
    // The window outlives the scene, and would cover the title if a failure led there.
    ScopeExit breakOff([view = Handle(resources.downloadView)] {
        if (view) view->Hide();
    });
    // The condition tests the outcome itself: a pass that finds nothing ready, or whose load
    // leaves the tutorial data in place, is followed by another in the next frame.
    while (lacksFullMasterData(resources)) {
        co_await until([&resources] { return !resources.isExec && !resources.isAllExec; });
        co_await loadFullMasterData(resources);
        co_await nextFrame();
    }
    // The window now fades out by itself, so the hiding at scope exit is called off. If the task
    // is stopped inside the loop, that hiding still takes place.
    breakOff.cancel();
    resources.downloadView.FadeOutHide();
    farm_.CurtainDefault3D.setActive(false);
}

Task FarmFlow::showThenReload() {
    co_await nextFrame();
    farm_.SetTouchEnable(false);
    co_await FarmWiring::runShows(farm_);
    co_await nextFrame();
    reload();
}

Task FarmFlow::keepTime() {
    const DateTime fetchDay = farm_.farmRequestTime.date();
    for (;;) {
        const DateTime now = DateTime::now();
        const std::int64_t elapsed = (now - farm_.farmRequestTime).totalSeconds;
        // Clamped before the cast: a clock set back by 10 seconds gives -10 and counts as 0, and a
        // huge span stops at INT32_MAX instead of overflowing.
        farm_.cells.elapsedUnixTime = static_cast<int>(std::clamp<std::int64_t>(elapsed, 0, INT32_MAX));
        // changeDay() sets the flag, so the change happens once for each fetch;
        // FarmLoader::readWeather clears it.
        if (!farm_.weatherChangeFlag && now.date() != fetchDay) changeDay();
        co_await nextFrame();
    }
}

void FarmFlow::setData() {
    FarmCells& cells = farm_.cells;
    cells.farmOwnerList = farm_.farmOwnerList;
    cells.isFriend = farm_.isFriend;
    cells.isSpouse = farm_.isSpouse;
    cells.elapsedUnixTime = 0;
    cells.setData();
}

void FarmFlow::showWeather() {
    farm_.cells.weather = farm_.getWeatherEnum();
    farm_.backSky.changeWeather(farm_.cells.weather);

    const Color tint = returnSkyColor(serverClock().m_localDttm().hour());
    for (const Handle<Node>& model : {appManager().FarmBackGround, appManager().FarmSkyBg}) {
        if (model) backdrop::tint(*model, tint);
    }
}

void FarmFlow::changeDay() {
    farm_.weatherChangeFlag = true;
    // Without a second day in the forecast, the bar is given Sunny.
    FarmWiring::showWeather(farm_, farm_.weatherInfoList.size() > 1 ? farm_.getWeatherEnum() : WeatherEnum::Sunny);
    showWeather();
}

} // namespace grelo
