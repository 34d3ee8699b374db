#pragma once

#include "engine/scene/task.h"

namespace grelo {

/// Has the server verify a store purchase that an earlier run left unfinished, if there is one, whether or not the
/// device has a player now: the receipt is paid to the account it was bought under. It stays on the device until the
/// server has accepted it or refused it for good; a refusal for good of a purchase that was never granted is told,
/// and so is one paid to an account other than this device's player.
Task recoverUnfinishedPurchase();

} // namespace grelo
