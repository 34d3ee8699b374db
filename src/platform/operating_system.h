#pragma once

#include <string>

namespace grelo::platform {

/// The system's name and version, such as "Linux 6.1.0".
std::string operatingSystem();

} // namespace grelo::platform
