/*
 * Runs the check, the updates and the load around one state value and two pending flags.
 * checkDataUpdate waits until nothing runs, then sets a flag for packages and one for master data
 * if there is something to fetch. Each update lowers its own flag once its work has returned, and
 * the state becomes Finish when both are down.
 */
#include "game/net/external_resouce_manager.h"

#include "game/core/text.h"
#include "game/net/command_overlay.h"
#include "game/net/download/download_controller.h"

namespace grelo {
namespace {

/// Holds a flag up for as long as a task runs, however it ends.
class Running {
public:
    explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
    ~Running() { flag_ = false; }

private:
    bool& flag_;
};

} // namespace

ExternalResouceManager::ExternalResouceManager() : downloadView(node().spawn<DLView>("DLView")) {}

Task ExternalResouceManager::checkDataUpdate(bool isAutoUpdate, bool isGameStart) {
    state = VerCheckState::Check;
    co_await awaitIdle();
    // Set a second time because an update that ended during the wait has left its own state here,
    // such as Finish.
    state = VerCheckState::Check;
    isDlDataUpdate = false;
    isMasterDataUpdate = false;

    co_await downloads().setupDLList(false);
    isDlDataUpdate = !downloads().dlInfo().download_list.empty();
    co_await masterData.checkMasterDataUpdate();
    isMasterDataUpdate = masterData.gMVerSum != MDATA_ADD_NONE;

    state = VerCheckState::UpdateReady;
    checkFinishState();
    if (isAutoUpdate && state == VerCheckState::UpdateReady) co_await allDataUpdate(isGameStart);
}

Task ExternalResouceManager::allDataUpdate(bool isGameStart, Action finishAction) {
    const Running running(isAllExec);
    // isAllExec is already up during this wait and between the two updates, where isExec drops, so
    // awaitIdle holds a new check back until both are through.
    co_await until([this] { return !isExec; });
    co_await updateDlData();
    co_await updateMasterData(isGameStart);
    finishAction();
}

Task ExternalResouceManager::updateDlData(bool force_revision_reset) {
    const Running running(isExec);
    state = VerCheckState::Update;
    if (isDlDataUpdate) co_await downloads().versionUpdate(downloadView, force_revision_reset);
    // A task that ended inside versionUpdate never gets here, so its packages stay pending.
    isDlDataUpdate = false;
    checkFinishState();
}

Task ExternalResouceManager::updateMasterData(bool isGameStart) {
    const Running running(isExec);
    state = VerCheckState::Update;
    if (isMasterDataUpdate) co_await masterData.updateMasterData(isGameStart);
    isMasterDataUpdate = false;
    checkFinishState();
}

Task ExternalResouceManager::loadMasterData(bool isGameStart) {
    const Running running(isExec);
    downloadView.changeText(T::_("ExternalResouceManager#148"));
    // The flag changes sense on the way: false for isGameStart arrives as true, which loads only
    // the help categories.
    co_await masterData.loadMasterData(!isGameStart);
}

/// The download that runs behind the tutorial outlives a return to the title.
Task ExternalResouceManager::awaitIdle() {
    const CommandOverlay::Hold waiting;
    co_await until([this] { return !isExec && !isAllExec; });
}

void ExternalResouceManager::checkFinishState() {
    if (!isDlDataUpdate && !isMasterDataUpdate) state = VerCheckState::Finish;
}

} // namespace grelo
