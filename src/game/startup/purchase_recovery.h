#pragma once

#include "engine/scene/task.h"

namespace grelo {

/// Has the server verify a store purchase that an earlier run left unfinished, if there is one. The receipt stays on
/// the device until the server has accepted it or refused it for good, and a refusal for good of a purchase that was
/// never granted is told.
Task recoverUnfinishedPurchase();

} // namespace grelo
