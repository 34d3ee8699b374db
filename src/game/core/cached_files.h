#pragma once

#include <filesystem>

#include "engine/anim/animations.h"
#include "engine/gfx/picture.h"
#include "engine/scene/task.h"

// Downloads are fetched again only when they are missing, so one that turns out to be damaged is deleted.

namespace grelo {

/// Empty when the file is missing or damaged.
Picture loadCachedPicture(const std::filesystem::path& file, float density);
/// The same, decoded on the worker.
TaskOf<Picture> loadCachedPictureLater(std::filesystem::path file, float density);
/// One of the pictures shown lately, without reading the file; empty when none is kept.
Picture findCachedPicture(const std::filesystem::path& file, float density);
/// Likewise.
AnimationRef loadCachedAnimation(const std::filesystem::path& file);
/// The same, the file read and its pictures decoded on the worker.
TaskOf<AnimationRef> loadCachedAnimationLater(std::filesystem::path file);

} // namespace grelo
