#pragma once

#include <string>
#include <vector>

#include "engine/base/callback.h"
#include "engine/scene/task.h"
#include "engine/scene/world.h"
#include "game/net/download/download_list.h"
#include "game/net/download/missing_resources.h"

namespace grelo {

class DLView;

/// Keeps the cache of resource packages: brings it up to the server's revision, and fetches on demand what a screen is
/// about to draw.
///
///     downloads().clearCheckResouceId();
///     for (int id : objectIds) downloads().setCheckResouceData(ItemKind::Object, id);
///     co_await downloads().getDLData();
///
/// One download runs at a time, and a second waits its turn. When the server refuses or the player gives up, the game
/// returns to the title and the task ends, together with any task awaiting it.
class DownloadController final : public Service {
public:
    enum class DownloadState { Init, End };

    // The revision update

    /// Asks for the packages that are newer than the stored revisions.
    Task setupDLList(bool force_revision_reset, Handle<DLView> dl_view = {});
    /// Downloads that list, asking for it first if need be.
    Task versionUpdate(Handle<DLView> dl_view, bool force_revision_reset);

    const DlInfo& dlInfo() const { return dlInfo_; }
    bool isFinishDlListSetup() const { return listRead_; }
    /// End once there is nothing left to download.
    DownloadState dlState = DownloadState::Init;
    /// The packages of that list that are done, and all of them.
    int now_prosess = 0;
    int ttl_prosess = 0;

    // On demand

    void clearCheckResouceId() { m_check_resource_data.clear(); }
    /// Notes an item if its small picture or its main file (an animation, or a picture of `size`) is missing.
    void setCheckResouceData(ItemKind item_kind, int id, FileCategory cate = FileCategory::Middle,
                             TextureSizeKind size = TextureSizeKind::M, int growth = 0,
                             int targetFlag = MissingResources::bothFiles);
    /// The same for avatar items, of which those in front of and behind the figure are animations.
    void setCheckAvatarItems(const std::vector<int>& itemIds);
    /// Fetches what has been noted, under the wait overlay. It ends at once when nothing
    /// is missing, and during the tutorial, whose resources are built in.
    Task getDLData();
    /// The same in the tutorial too, for what is drawn from the cache even then.
    Task fetchNoted();

    MissingResources m_check_resource_data;

    bool isDownload() const { return downloading_; }

private:
    Task waitForTurn();
    void recordRevision(const DlTargetInfo& done, const DlTargetInfo* next);

    DlInfo dlInfo_;
    DlRevisionInfoContainer revisions_;
    bool listRead_ = false;
    bool downloading_ = false;
};

DownloadController& downloads();

} // namespace grelo
