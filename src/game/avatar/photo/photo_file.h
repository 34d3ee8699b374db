#pragma once

#include <filesystem>

#include "engine/io/image.h"
#include "engine/scene/task.h"

namespace grelo {

/// The side on which the device is held for a photo.
enum class UIRotate { Left, Top, Right };

/// Degrees anticlockwise by which a thing on the portrait screen is turned to look upright from that side.
constexpr float uiRotate(UIRotate side) {
    return side == UIRotate::Top ? 0.0f : side == UIRotate::Left ? -90.0f : 90.0f;
}

/// Turns a picture of the portrait screen upright, a few columns in each frame.
TaskOf<Image> turnUpright(Image source, UIRotate side);

/// A name in the picture folder that no file has, from the time and a count. `shootCnt` moves past the count used.
std::filesystem::path nextPhotoFile(int& shootCnt);

} // namespace grelo
