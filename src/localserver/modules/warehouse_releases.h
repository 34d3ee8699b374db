#pragma once

#include "localserver/core/call.h"

namespace grelo::server {

/// Whether `owner` shows `viewer` their warehouse.
bool releasesWarehouse(Call& call, UserId owner, UserId viewer);

} // namespace grelo::server
