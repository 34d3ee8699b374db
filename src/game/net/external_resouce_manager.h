#pragma once

#include "engine/scene/component.h"
#include "game/net/download/dl_view.h"
#include "game/net/master/master_data.h"

namespace grelo {

/// Drives the check and the update of both things that are cached from the servers: resource packages and master data.
/// The root keeps the one there is: `appManager().extResManager`.
///
/// Await its tasks, or start them and watch `state`. They raise and lower the wait overlay themselves. One that fails
/// leads the player to the title and ends, together with any task awaiting it; what it was to fetch stays pending.
class ExternalResouceManager final : public Component {
public:
    enum class VerCheckState { None, Check, UpdateReady, Update, Finish };

    ExternalResouceManager();

    /// Ends in UpdateReady, or in Finish when everything is current. `isAutoUpdate` goes on to `allDataUpdate`.
    /// `isGameStart` is false on the way to the title's settings list, which loads only the help.
    Task checkDataUpdate(bool isAutoUpdate, bool isGameStart);
    /// Both updates, after any that is running has ended.
    Task allDataUpdate(bool isGameStart, Action finishAction = {});
    /// These two do nothing unless the check found something of theirs.
    Task updateDlData(bool force_revision_reset = false);
    Task updateMasterData(bool isGameStart);
    /// Loads the cached master data, without asking the server.
    Task loadMasterData(bool isGameStart);

    bool getIsDlDataUpdated() const { return !isDlDataUpdate; }
    bool getIsMasterDataUpdated() const { return !isMasterDataUpdate; }

    DLView& downloadView;
    MasterData masterData{downloadView};
    VerCheckState state = VerCheckState::None;
    /// One update or load is running; both updates are.
    bool isExec = false;
    bool isAllExec = false;

private:
    Task awaitIdle();
    void checkFinishState();

    bool isDlDataUpdate = false;
    bool isMasterDataUpdate = false;
};

} // namespace grelo
