#pragma once

#include "localserver/core/call.h"

namespace grelo::server {

/// A number kept for the whole world; 0 until set.
std::int64_t setting(Call& call, const char* name);
void setSetting(Call& call, const char* name, std::int64_t value);

} // namespace grelo::server
