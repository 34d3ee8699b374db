#pragma once

#include <filesystem>

namespace grelo {

struct AppSettings;

/// Reads the settings as they are written. A missing file or an unknown key is a Fault.
void readSettingsFile(const std::filesystem::path& file, AppSettings& settings);

/// Fills in the content server and makes the pages' addresses whole, once `settings.server` is known.
/// An address that is no http or https one is a Fault.
void resolveAddresses(AppSettings& settings);

} // namespace grelo
