#pragma once

#include <random>
#include <string>

#include "localserver/core/calendar.h"
#include "localserver/core/content.h"
#include "localserver/core/database.h"
#include "localserver/core/form.h"
#include "localserver/core/refusal.h"
#include "localserver/core/world_past.h"
#include "localserver/core/world_time.h"

namespace grelo::server {

class Registry;

using UserId = int;

/// The game's luck.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}

    /// 0 to `count` - 1.
    int below(int count) { return static_cast<int>(engine_() % static_cast<unsigned>(count)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::mt19937 engine_;
};

/// What the server's options bound.
struct Bounds {
    /// Players that one address may register within `registrationWindow`; 0 bounds nothing.
    int registrationsPerAddress = 0;
    Time registrationWindow = 0;
    /// Devices without a player that one address may hold at once; 0 bounds nothing.
    int devicesPerAddress = 0;
};

/// One command, GET or set-up in progress, inside one transaction.
struct Call {
    Database& db;
    Content& content;
    const Registry& registry;
    Dice& dice;
    Time now = 0;
    /// The machine's clock as the request began. Only for a time that came from outside the world, which is compared
    /// on the clock that dated it (a store's receipt); the world itself reads `now`.
    Time machine = 0;

    Form form = {};
    /// During a start's one-time steps: which release wrote what, as the world tells it.
    WorldPast past = {};

    /// The stored form of the caller's device id; empty without a session.
    std::string device = {};
    /// The peer's address ("127.0.0.1"); empty for set-ups and GETs.
    std::string address = {};
    Bounds bounds = {};
    /// The caller; 0 until the device has registered.
    UserId user = 0;

    /// `Database::rowsWritten` as the command itself began, after the world's upkeep that any command does first.
    std::int64_t rowsBefore = 0;

    Json reply = Json::object();
    /// A new session, for the reply's cookie.
    std::string issuedSession = {};
    /// The machine's steady clock as the request began, which `machine` was read beside.
    SteadyReading steady = {};
    /// While the world's clock is walked, the moment that the walk goes to, which nothing done before the walk is
    /// over can change (no command comes in between); 0 otherwise.
    Time walkingTo = 0;
};

/// The call as at an earlier moment, for what took effect then.
class AsAt {
public:
    AsAt(Call& call, Time moment) : call_(call), now_(call.now) { call.now = moment; }
    ~AsAt() { call_.now = now_; }
    AsAt(const AsAt&) = delete;
    AsAt& operator=(const AsAt&) = delete;

private:
    Call& call_;
    Time now_;
};

} // namespace grelo::server
