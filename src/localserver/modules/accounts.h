#pragma once

#include "localserver/core/registry.h"

namespace grelo::server {

/// Fills in `call.device` and `call.user` from the session cookie's value.
void identifyCaller(Call& call, const std::string& session);
/// Refuses a caller who lacks `access`, with the global code that sends the client to the right screen.
void requireAccess(const Call& call, Access access);

/// The name without surrounding blanks. Refuses with 2 and "name_error" (1 length, 2 characters, 3 reserved word),
/// or with 3 when someone else has it or one that looks the same. Registration, the name check and the name change
/// all ask this.
std::string checkedName(Call& call, const std::string& wanted);

/// Binds `user` to the caller's device. The device that had the account is told so at its next login, if it comes
/// within a newcomer's life; it counts as a device without a player of the caller's address until then.
void moveAccountToCaller(Call& call, UserId user);

/// Registers a player on a new device, as `call.user`, and returns the device id.
std::string registerPreparedPlayer(Call& call);

} // namespace grelo::server
