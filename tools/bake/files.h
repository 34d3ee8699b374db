#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace grelo::bake {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file);
/// Makes the folders, and replaces the file in one step: another bake or a running game may be reading it.
void writeFile(const fs::path& file, std::string_view bytes);
/// The files below `folder` in name order; all of them when `extension` is empty.
std::vector<fs::path> filesBelow(const fs::path& folder, std::string_view extension = {});

using Hash = std::uint64_t;
inline Hash hashOf(std::string_view bytes) {
    return std::hash<std::string_view>()(bytes);
}

} // namespace grelo::bake
