#pragma once

#include <filesystem>

namespace grelo {

std::filesystem::path journeysFolder();
std::filesystem::path projectFolder();
std::filesystem::path bakedContentFolder();
/// Where tests leave pictures to look at: shots/ in the build folder.
std::filesystem::path shotsFolder();

} // namespace grelo
