#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace grelo::server {

/// The bytes of the file `relative`; nothing when it is missing or the path would lead out of `folder`.
std::optional<std::string> readBelow(const std::filesystem::path& folder, std::string_view relative);

} // namespace grelo::server
