#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace grelo {

/// Writes names and contents as a zip file, uncompressed, so that a test can find and damage an entry's bytes.
void writeZip(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& entries);

} // namespace grelo
