#pragma once

#include <nlohmann/json.hpp>

namespace grelo::server {

using Json = nlohmann::json;

} // namespace grelo::server
