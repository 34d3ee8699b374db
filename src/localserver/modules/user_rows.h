#pragma once

#include "localserver/core/call.h"

namespace grelo::server {

/// What every list of users says of each: who, levels, sex, last login, marriage, greeting and outfit. A list adds the
/// keys of its own.
Json userRow(Call& call, UserId id);

} // namespace grelo::server
