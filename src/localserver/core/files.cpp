/*
 * Finds and reads files by a relative path held under one folder; a refused path, a missing file
 * and a failed open all give `nullopt`.
 */
#include "localserver/core/files.h"

#include <fstream>
#include <sstream>

namespace grelo::server {

std::optional<std::filesystem::path> fileBelow(const std::filesystem::path& folder, std::string_view relative) {
    // Joining a path that starts with a slash would drop `folder` altogether. The test for ".."
    // looks at the bare text, so a name such as "a..b" is refused too.
    if (relative.starts_with('/') || relative.find("..") != relative.npos || relative.find('\0') != relative.npos) {
        return std::nullopt;
    }
    auto path = folder / relative;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return path;
}

std::optional<std::string> readBelow(const std::filesystem::path& folder, std::string_view relative) {
    const auto path = fileBelow(folder, relative);
    if (!path) return std::nullopt;
    const std::ifstream file(*path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return std::move(bytes).str();
}

} // namespace grelo::server
