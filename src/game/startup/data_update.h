#pragma once

#include "engine/scene/component.h"
#include "game/net/download/download_confirm.h"

namespace grelo {

class OldFileDeleter;

/// The title's part in bringing the cached data up to date: the order of the steps, and the questions to the player.
/// A step that fails leads back to the title and ends the task that awaits it.
class DataUpdate final : public Component {
public:
    DataUpdate();

    /// Clears old files out, settles the download mode and asks the server what is new. With `isGameStart` it goes on
    /// to download the packages.
    Task updateResources(bool isGameStart);
    /// Without `isGameStart` only the help is loaded.
    Task loadMasterData(bool isGameStart);

private:
    Task askDownloadMode();
    Task offerDownload();
    Task offerBackgroundDownload();
    Task warnOfLargeDownload();
    Task download();

    DownloadModeConfirm& dlModeConf;
    DownloadStartConfirm& dlStConf;
    OldFileDeleter& oldFileDel;
};

} // namespace grelo
