#pragma once

#include "engine/scene/task.h"
#include "game/net/download/download_list.h"

namespace grelo {

class DLView;

/// Downloads a package and unpacks it into the cache folder of its kind, showing the progress in `view` if there is
/// one. After any failure the player may try again; giving up returns to the title and ends the task and those awaiting
/// it.
Task fetchPackage(DlTargetInfo package, Handle<DLView> view);

} // namespace grelo
