#pragma once

#include <string>

#include "localserver/core/json.h"

namespace grelo::server {

/// The result codes that mean the same for every command. A command's own are positive.
enum GlobalCode {
    kBadRequest = -1,
    kMaintenance = -17,
    kUnknownDevice = -33,
    kNotRegistered = -34,
    kAccountMoved = -35,
    kNoSession = -36,
    /// The world could not be written, as its disk is full; nothing was done.
    kStorageFull = -507,
};

/// Thrown to end a command with a result code. Whatever the command has done so far is undone.
struct Refusal {
    int code;
    /// More keys for the reply, such as {{"name_error", 2}}.
    Json details = Json::object();
};

inline void require(bool condition, int code) {
    if (!condition) throw Refusal{code};
}

/// Refuses a request that no sound client sends.
[[noreturn]] inline void refuseMalformed(const std::string& what) {
    throw Refusal{kBadRequest, {{"error", "bad " + what}}};
}

} // namespace grelo::server
