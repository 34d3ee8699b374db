#pragma once

#include <string>

#include "engine/base/callback.h"
#include "engine/scene/task.h"

namespace grelo::CommonFunc {

/// Unpacks a zip package into a folder, a few entries each frame, and then deletes it. Both paths are full ones.
/// `onProgress` hears the percentage after each file.
///
/// False when the package could not be opened or an entry could not be written; the other entries are still unpacked,
/// and no file is left half written. An entry that would lie outside the folder is passed over.
TaskOf<bool> openZipFile(std::string zipFile, std::string extDir, Callback<int> onProgress = {},
                         bool isBackground = false);

} // namespace grelo::CommonFunc
