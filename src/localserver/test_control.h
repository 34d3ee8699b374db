#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace grelo::server {

/// Something that goes wrong with a request.
struct Mishap {
    enum class Kind {
        Refuse, ///< a command answers `code` as its "res_code", a GET as its HTTP status; nothing is done
        Drop,   ///< the connection breaks; nothing is done
        Stall,  ///< no answer comes until the client hangs up; nothing is done
        Garble, ///< the request is carried out, but the body arrives cut in half
        Patch,  ///< the command is carried out; only `patch` and `edit` spoil its reply
        Lose,   ///< the command is carried out, but the connection breaks before its reply
        Kill,   ///< the command is carried out, and the server's process is killed before it replies
    };
    static constexpr int always = -1;

    Kind kind = Kind::Refuse;
    int code = 0;
    /// A JSON merge patch for the reply of a refused or patched command, such as {"name_error":2}.
    std::string patch = {};
    /// How many matching requests pass unharmed first.
    int skip = 0;
    /// How many requests it strikes, or `always`.
    int times = 1;
    /// Is given the command's name and may change the text of its reply. It runs on a thread of the server.
    std::function<void(const std::string& api, std::string& reply)> edit = {};
};

/// A request as it reached the server.
struct Received {
    /// The command's name, or the path and query of a GET ("/vexo/resource/ITEM/items.zip?ver=1").
    std::string target;
    bool isCommand = false;
    /// The whole form, "api" and the other common fields included.
    std::map<std::string, std::string> fields;
};

/// What the world did for a request, counted rather than timed, so that a busy machine changes nothing.
struct Work {
    /// As in `Received`.
    std::string target;
    bool isCommand = false;
    /// The session that its cookie gave, empty without one.
    std::string session;
    /// SQLite's virtual-machine steps over every statement that the request ran while it held the world, the upkeep
    /// before a command and its commit included. They grow with the rows that a statement walks or sorts, and not
    /// with the depth of an index that finds them.
    std::int64_t steps = 0;
    /// The steps of the requests that held the world while this one waited for it: what it waited for.
    std::int64_t waited = 0;
    /// How many requests the workers took from the line, its own client's too, while this one waited there.
    std::int64_t ahead = 0;
    /// The bytes of its fields that the JSON parser read.
    std::int64_t parsed = 0;
    /// A picture's painting, by a painter, once a worker of the commands' line has read the world for it and been
    /// noted apart; `ahead` counts the painters' line.
    bool painting = false;
};

/// The tests' hold on a running server. It is not reachable over HTTP, and safe to call while requests are served.
class TestControl {
public:
    virtual ~TestControl() = default;

    /// Registers the prepared player "new", "farmer", "married" or "veteran" and returns its device id.
    /// Throws `std::runtime_error` for any other name.
    virtual std::string preparePlayer(const std::string& preset) = 0;

    /// Runs a named set-up (docs/protocol.md lists them), such as `set("give", {"gold", "10"})` or
    /// `set("maintenance", {"600"})`, for the player who was last prepared, registered or logged in.
    /// Throws `std::runtime_error` for an unknown key or bad arguments.
    virtual void set(const std::string& key, const std::vector<std::string>& args) = 0;

    /// Stops the clock at these Unix seconds. Cheap enough to call every frame.
    virtual void setTime(std::int64_t unixSeconds) = 0;
    /// Stops the machine's steady clock at these seconds since the boot `boot`, which `setTime` then moves no more:
    /// time passed is what this clock tells, whatever the calendar does.
    virtual void setSteady(std::int64_t seconds, std::int64_t boot) = 0;

    /// `target` is a command's name, any part of a GET's path (".zip"), or "*" for every request.
    virtual void inject(const std::string& target, const Mishap& mishap) = 0;
    /// Forgets the mishaps still to come and breaks off the stalled requests.
    virtual void heal() = 0;
    /// How many requests are being stalled: a driver that waits for replies in real time must not wait for these.
    virtual int stalledRequests() const = 0;
    /// Returns once at least `count` requests are being stalled, however long the machine takes to bring them.
    virtual void awaitStalled(int count) = 0;

    /// The requests since the last call, oldest first, at most the latest few thousand. Kept only when the server was
    /// started with a set time.
    virtual std::vector<Received> takeReceived() = 0;

    struct Statements {
        /// What makes the world's tables, indexes and triggers, its temporary ones too, in the order they were made.
        std::vector<std::string> schema;
        /// The text of every statement that the server has prepared since it opened the world.
        std::vector<std::string> prepared;
    };
    /// For a test that reads the query plans of what the server asks.
    virtual Statements statements() = 0;
    /// The work of each request answered since the last call, in the order they were answered, at most the latest
    /// few thousand. Kept only when the server was started with a set time.
    virtual std::vector<Work> takeWork() = 0;
};

} // namespace grelo::server
