/*
 * Runs the title's update as coroutines, each step awaited before the next begins. updateResources
 * cleans up, settles the download mode, checks for news and, at game start, offers the packages;
 * loadMasterData then has its own choice of source. Outside the tutorial a refused or failed
 * download returns to the title and awaits stopTask, so the steps behind it do not run. In the
 * tutorial the player's answer never holds the game up.
 */
#include "game/startup/data_update.h"

#include "game/core/files.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/net/download/dl_alert_hide_controller.h"
#include "game/net/download/download_controller.h"
#include "game/net/external_resouce_manager.h"
#include "game/net/failure_popups.h"
#include "game/startup/old_file_deleter.h"
#include "game/ui/app_manager.h"
#include "game/ui/config_file_setting.h"
#include "game/ui/messages.h"
#include "game/ui/windows/error_wnd.h"

namespace grelo {
namespace {

ExternalResouceManager& resourceManager() {
    return *appManager().extResManager;
}

bool inTutorial() {
    return AppFunc::getGameData().m_tutorialFlag;
}

std::string downloadSize() {
    return downloads().dlInfo().getDataSize(DataUnit::MB);
}

/// A task of the root, so that it outlives the title.
TaskHandle startDownload(bool visible) {
    // Set before the task is started, so that the task finds the right visibility from its first
    // step.
    resourceManager().downloadView.isVisible = visible;
    return appManager().start(resourceManager().updateDlData());
}

} // namespace

DataUpdate::DataUpdate()
    : dlModeConf(node().spawn<DownloadModeConfirm>("DownloadModeConfirm")),
      dlStConf(node().spawn<DownloadStartConfirm>("DownloadStartConfirm")),
      oldFileDel(node().spawn<OldFileDeleter>("OldFileDeleter")) {}

Task DataUpdate::updateResources(bool isGameStart) {
    co_await oldFileDel.cleanUp();
    co_await askDownloadMode();
    co_await resourceManager().checkDataUpdate(false, isGameStart);
    // Without a game start the work ends with the check: nothing is offered, and the cache version
    // is left alone.
    if (!isGameStart) co_return;

    const bool pending = !resourceManager().getIsDlDataUpdated();
    if (pending && inTutorial()) {
        co_await offerBackgroundDownload();
    } else if (pending) {
        co_await offerDownload();
    }
    // Also reached when nothing was pending. Outside the tutorial a refused or failed download
    // does not get this far, so the cache version then stays as it was.
    oldFileDel.updateCacheVersion();
}

Task DataUpdate::askDownloadMode() {
    // The settings file stands for the answer: the player is asked only while it does not exist.
    if (CommonFunc::fileExists(ConfigFileSetting::CFILE_ALL_DL_MODE_SETTING)) co_return;
    const bool all = co_await dlModeConf.answer(T::_("TitleBase#945"), T::_("TitleBase#946"), T::_("TitleBase#947"));
    ConfigFileSetting::setAllDlModeSetting(true, all);
}

Task DataUpdate::offerDownload() {
    const bool agreed = co_await dlStConf.answer(T::_("TitleBase#1002"), T::_("TitleBase#1003", downloadSize()),
                                                 T::_("TitleBase#1004"));
    if (!agreed) {
        returnToTitle();
        // returnToTitle does not leave this function by itself. Awaiting stopTask does, and keeps
        // the download below from starting.
        co_await stopTask();
    }
    co_await warnOfLargeDownload();
    co_await download();
}

/// The tutorial's pictures are built in, so it is played while they come, or without them.
Task DataUpdate::offerBackgroundDownload() {
    const bool agreed = co_await dlStConf.answer(T::_("TitleBase#1010"), T::_("TitleBase#1011", downloadSize()),
                                                 T::_("TitleBase#1012"));
    if (agreed) {
        // Nothing waits for this handle, so the tutorial goes on while the packages come.
        startDownload(false);
    } else {
        // Declining sets the same state that download() takes for a finished download.
        downloads().dlState = DownloadController::DownloadState::End;
    }
}

Task DataUpdate::warnOfLargeDownload() {
    // The test is on what is still to come, not on the total: with 420 of 500 done it is given 80.
    if (!dlAlertHideCtrl().shouldWarn(downloads().ttl_prosess - downloads().now_prosess)) co_return;
    ErrorWnd& warning = *appManager().errorWnd;
    warning.ChangeExplain(T::_("TitleBase#1061"));
    warning.ChangeTextColor(Palette::red);
    // The download goes on behind the wait overlays that the warning took down.
    warning.ChangeYesBtnFunc([&warning] { warning.Hide(true); }, "ok");
    warning.Rise();
    // Holds the caller until the warning is closed, so the download starts only after that.
    co_await until([] { return !appManager().isActiveErrorWnd(); });
}

Task DataUpdate::download() {
    const TaskHandle running = startDownload(true);
    // The handle lives in this coroutine's frame, so the reference to it holds for the whole wait.
    co_await until([&running] { return !running.running(); });
    // The task also stops running when the download fails, so its end proves nothing; only the End
    // state counts as success.
    if (downloads().dlState != DownloadController::DownloadState::End) {
        showWarning(T::_("TitleBase#1287"));
        returnToTitle();
        co_await stopTask();
    }

    DLView& window = resourceManager().downloadView;
    window.FadeOutHide();
    // Waits for the fade to finish, so the steps that follow start with the window closed.
    co_await until([&window] { return !window.isOpen(); });

    DLAlertHideController& warnings = dlAlertHideCtrl();
    // Reset only after a complete download, and saved together at the end; a failed one leaves
    // them untouched.
    warnings.hideElement.takeOver = false;
    warnings.hideElement.reDownloadImage = false;
    warnings.debug = false;
    warnings.save();
}

Task DataUpdate::loadMasterData(bool isGameStart) {
    ExternalResouceManager& manager = resourceManager();
    // The tutorial is tested first, so it uses its own master data even when the regular data is
    // up to date. Mind the flag: the first two calls take it inverted, updateMasterData takes it
    // as it is.
    if (inTutorial()) {
        co_await manager.masterData.setTutorialMasterData(!isGameStart);
    } else if (manager.getIsMasterDataUpdated()) {
        co_await manager.masterData.loadMasterData(!isGameStart);
    } else {
        // Only this branch updates the data, so only here is the download view made visible.
        manager.downloadView.isVisible = true;
        co_await manager.updateMasterData(isGameStart);
    }
}

} // namespace grelo
