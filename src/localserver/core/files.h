#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace grelo::server {

/// The file `relative` below `folder`; nothing when it is missing or the path would lead out of `folder`.
std::optional<std::filesystem::path> fileBelow(const std::filesystem::path& folder, std::string_view relative);

/// The bytes of the file `relative`, as `fileBelow` finds it.
std::optional<std::string> readBelow(const std::filesystem::path& folder, std::string_view relative);

} // namespace grelo::server
