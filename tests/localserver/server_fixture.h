#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "localserver/core/form.h"
#include "localserver/door/local_programs.h"
#include "localserver/local_server.h"
#include "localserver/test_control.h"

namespace httplib {
class Client;
}

namespace grelo::server {

/// A client of the server, over real sockets.
class Device {
public:
    struct Response {
        /// 0 when the connection broke.
        int status = 0;
        std::string body;
    };

    /// `cookie` is sent as it stands, until the server sets another.
    explicit Device(int port, std::string cookie = {}) : port_(port), cookie_(std::move(cookie)) {}

    /// With a `key`, as its `Idempotency-Key`.
    Response post(const std::string& api, Fields fields = {}, const std::string& key = {});
    Response get(const std::string& path) const;
    /// The parsed reply of a command.
    Json send(const std::string& api, Fields fields = {}, const std::string& key = {}) {
        return Json::parse(post(api, std::move(fields), key).body);
    }
    /// Logs in, as a new device unless `uuid` is set.
    Json login();

    const std::string& cookie() const { return cookie_; }
    /// The session that the cookie holds, as `Work::session` names it; empty before the server set one.
    std::string session() const;

    std::string uuid;
    /// How long a command waits for its reply.
    std::chrono::milliseconds patience = std::chrono::seconds(30);
    /// Told of each socket a command opens and closes, as the game's HTTP client tells the server in its process.
    std::shared_ptr<OwnClients> tells;
    /// Its commands go on one connection while the server keeps it, as the game's do.
    bool keeps = false;
    /// Closes the connection it keeps, as a game that ends.
    void letGo() { kept_.reset(); }
    /// Sends to the server on `port` from now on, as a game told of a server that moved.
    void moveTo(int port) {
        port_ = port;
        letGo();
    }

private:
    int port_;
    std::string cookie_;
    std::shared_ptr<httplib::Client> kept_;
};

/// A fresh in-memory server whose clock stands at ten in the morning, local time.
class ServerTest : public testing::Test {
public:
    static ServerOptions options();

protected:
    /// Logs `device` in as a prepared player.
    void play(const std::string& preset);
    /// Runs a set-up written as in a journey: "give gold 10".
    void set(const std::string& words);
    void wait(int seconds);

    /// The reply of a command that must succeed.
    Json ok(const std::string& api, Fields fields = {});
    int code(const std::string& api, Fields fields = {}) { return device.send(api, std::move(fields)).at("res_code"); }
    /// The player's current "user_param".
    Json status() { return ok("user.return").at("user_param"); }
    /// The server's clock, in Unix seconds.
    std::int64_t now() const { return now_; }

    LocalServer server{options()};
    Device device{server.port()};

private:
    std::int64_t now_ = *options().time;
};

/// The sandbox store's receipt data of a purchase made at `bought` (Unix seconds), to be signed "sandbox". Without an
/// account it is a receipt of a release before, which named none.
std::string sandboxReceipt(const std::string& order, const std::string& product, std::int64_t bought);
/// The same, bought under `account`, the name that `billing.get_item` gives as `store_account`.
std::string sandboxReceipt(const std::string& order, const std::string& product, std::int64_t bought,
                           const std::string& account);

/// The ids of the first outfit the server offers a newcomer of `sex` (0 or 1), with commas, as the game sends them.
std::string initialOutfit(Device& device, int sex);
/// What the newcomer on `device` sends to register as `name`, born 21 March 1998, in that outfit.
Fields registration(Device& device, const std::string& name, int sex = 1);
/// Registers the newcomer on `device` so; the reply.
Json registerNewcomer(Device& device, const std::string& name, int sex = 1);

/// The first row whose `key` is `value`, or null.
Json rowWith(const Json& rows, const std::string& key, const Json& value);

/// A world saved in a folder of its own, for tests that open it again or edit its file; the folder goes with it.
struct SavedWorld {
    /// With `preset`, a prepared player is registered first, and `uuid` is that player's device.
    explicit SavedWorld(const std::string& name, const std::string& preset = "");
    ~SavedWorld();
    SavedWorld(const SavedWorld&) = delete;
    SavedWorld& operator=(const SavedWorld&) = delete;

    std::filesystem::path folder;
    std::filesystem::path file;
    ServerOptions options;
    std::string uuid;
};

/// Writes into a saved world what one account did before the server bounded it: 150,000 receipts of the last week,
/// 50,000 prizes of 5,000 draws, 5,000 spendings and shop purchases, 20,000 presents to five neighbours, and the gold
/// and money to draw on. The running
/// figures are then counted again at the next start, as for a world saved before they were kept.
void addLongHistory(const std::filesystem::path& world, int user, std::int64_t now);

/// SQLite's steps (`Work::steps`) for one command of `device` that answers `code`. What was noted before is dropped,
/// so no other device of the server may send meanwhile.
std::int64_t stepsOf(TestControl& control, Device& device, const std::string& api, const Fields& fields = {},
                     int code = 0);

/// A server on a saved world, with the world's prepared player logged in.
struct OpenWorld {
    explicit OpenWorld(const SavedWorld& world);

    LocalServer server;
    Device device;
};

/// A command counted in two worlds.
struct CountedRequest {
    std::string api;
    Fields fields = {};
    int code = 0;
    /// The fewest steps of these tries are kept, so that work done once is not taken for the command's own.
    int tries = 2;
};

/// Holds each request's steps in world `b` within `most` times those in world `a`, and says which grew past. Sent
/// in turn in the two worlds; GRELO_COSTS=1 prints the counts.
void expectFewTimesTheWork(OpenWorld& a, OpenWorld& b, const std::vector<CountedRequest>& requests, double most);

} // namespace grelo::server
