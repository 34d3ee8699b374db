#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/gfx/picture.h"
#include "engine/scene/task.h"

namespace grelo {

// In a task: decode on the worker, so that the frame goes on meanwhile.

/// Empty when the bytes are no PNG.
TaskOf<Picture> decodeLater(std::string bytes, float density = 1);
/// Nothing when the file cannot be read; an empty picture when it is no PNG.
TaskOf<std::optional<Picture>> decodeFileLater(std::filesystem::path file, float density = 1);

} // namespace grelo
