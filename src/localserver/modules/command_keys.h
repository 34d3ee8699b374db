#pragma once

#include <optional>
#include <string>

#include "localserver/core/registry.h"

namespace grelo::server {

/// The key that a client gives a command in its `Idempotency-Key` header, and the command's form as a digest, so
/// that a repeat can be told from a new command.
struct CommandKey {
    std::string key;
    std::string form;
};

/// The digest of a command's form, less the fields that the client writes afresh on every send.
std::string formDigest(const Fields& fields);

/// The reply kept for this key of the caller, or a refusal when the key was given with another form; nothing when it
/// is new, or the caller has no device.
std::optional<Json> keptReply(Call& call, const CommandKey& key);
/// Keeps the reply of the command just done, in its transaction, when the command wrote anything.
void keepReply(Call& call, const CommandKey& key);

} // namespace grelo::server
