#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "localserver/door/request_framing.h"

namespace grelo::server {

class OwnClients;

class TestControl;

struct ServerOptions {
    /// The bake's output: master data, packages, pictures and pages.
    std::filesystem::path contentDir;
    /// Where the world is saved. Empty keeps it in memory, which starts fastest.
    std::filesystem::path dataDir;
    /// 0 takes any free port.
    int port = 0;
    /// Unix seconds. When set, the clock stands there until `TestControl::setTime`; otherwise it is the system's.
    std::optional<std::int64_t> time;
    /// The machine's steady clock, in seconds since its boot (`steadyBoot` names the boot). When set, it stands there
    /// until `TestControl::setSteady`; a server started again in one boot finds it run on, and after a reboot begun
    /// again. Unset, it is the machine's boot clock, or with a set `time` one that follows that time forward.
    std::optional<std::int64_t> steadySeconds;
    std::int64_t steadyBoot = 1;
    /// The release's date, before which no right clock reads, so that a new world's first reading before it is held as
    /// a wrong clock's (Unix seconds). Unset, the date of the commit it was built from; a test whose clock stands at
    /// dates before that names one of its own.
    std::optional<std::int64_t> releasedOn;
    /// The zone that a new world counts its days in ("Europe/Berlin"); empty takes the machine's. A world keeps its
    /// zone for good, and will not start under another one named here.
    std::string timeZone;
    /// When set, the dice (worms, ranks, random visits) repeat from run to run. Secrets never do.
    std::optional<std::uint32_t> seed;
    /// How long a client may take to send a request whole before it loses its connection.
    std::chrono::milliseconds requestDeadline = std::chrono::seconds(2);
    /// How long a client may take none of its reply before it loses its connection.
    std::chrono::milliseconds writeIdle = std::chrono::seconds(5);
    /// The connections kept at once; past them a newcomer closes one that only holds a place (`Admission`). 0 keeps
    /// as many as the process's files allow, whose bound the server raises to the hard one: tens of thousands.
    std::size_t connections = 0;
    /// The files that connections and their downloads may hold together; 0 takes the process's, whose bound the server
    /// raises to the hard one at start, less those it keeps for itself. Past them a newcomer waits for room.
    std::size_t files = 0;
    /// The same, from one address; 0 is the bound of all. Every program on one machine shares the loopback address,
    /// so a bound of its own would bound them all alike.
    std::size_t connectionsPerAddress = 0;
    /// The bytes that requests may hold together while they are read and served; past them, the one being read that
    /// holds most is told to come back (503).
    std::size_t requestMemory = 256 << 20;
    /// The bytes that replies may hold together until their clients take them; past them, the connection that has
    /// waited longest for its client to take more is closed. A file is sent from the disk and holds none.
    std::size_t replyMemory = 256 << 20;
    /// How many players one address may register within `registrationWindow`. Several players on one machine are
    /// a use, so this is generous; tests that build large worlds raise it, and 0 bounds nothing.
    int registrationsPerAddress = 20;
    std::chrono::seconds registrationWindow = std::chrono::hours(1);
    /// How many devices without a player one address may hold, made or left by a move within the hour that each
    /// is kept at least; past them it is told to try later. Every game on one machine shares the address and a new
    /// device takes one, so this is generous; tests that make more raise it, and 0 bounds nothing.
    int devicesPerAddress = 100;
    /// A command is answered once the disk has what it wrote, so that no power cut takes back what a reply told (a
    /// purchase, a prize). Off, the last commands before a power cut may be lost; the server bench turns it off to
    /// measure what it costs.
    bool syncEveryCommit = true;
    /// How long a command waits for the world while another process holds it, as a second server on the same folder
    /// does through a long command: within the game's patience, after which it is told to come back (503, nothing
    /// done), and the game offers to send it again. A start waits for as long as it takes.
    std::chrono::milliseconds worldPatience = std::chrono::seconds(30);
};

/// The stand-in game server. It answers on 127.0.0.1, from threads of its own, for as long as it lives.
class LocalServer {
public:
    /// Throws `std::runtime_error` with one clear sentence when the content, the data folder or the port is unusable.
    explicit LocalServer(const ServerOptions& options);
    ~LocalServer();

    int port() const;
    /// "http://127.0.0.1:PORT"; everything is served below "/vexo/".
    std::string url() const;
    TestControl& control();
    /// The bytes of replies that their clients have not taken yet, which `ServerOptions::replyMemory` bounds.
    std::size_t repliesHeld() const;
    /// What the front door's steps have done so far for every request, counted in bytes (`FramingWork`).
    FramingWork framingWork() const;
    /// The most bytes that the front door has taken off one connection at once (`kReadTurn`).
    std::size_t mostReadAtOnce() const;
    /// The requests waiting for a worker, by client as the line knows it: a player, a program or an address.
    std::map<std::string, std::size_t> waiting();
    /// The front door's connections that only hold a place, which a newcomer past its bounds makes room of: past
    /// their grace and not whole, or replies untaken for a window (`Admission::places`).
    std::size_t placesHeld() const;
    /// Where a game in this process tells the sockets its HTTP client opens and closes, so that its requests wait
    /// as its own program's from the first, beside any flood (`OwnClients`). Outlives the server as long as held.
    std::shared_ptr<OwnClients> ownClients() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

} // namespace grelo::server
