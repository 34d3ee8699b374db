#pragma once

// The server's front door: all that a request meets before the dispatcher, at the server's root, runs it in the
// world's turn. The door knows nothing of the world, and the dispatcher nothing of sockets. The door decides which
// connections it keeps and which it closes for a newcomer, when a request is whole and framed well enough to hand
// to a worker or is turned down without one, whose request a worker takes next, and how a reply is sent on.
//  - request_gate: the gate itself, its watchers, the workers' and painters' lines, the stop.
//  - gate_watcher: a connection's phases on a watcher's thread: accept, read, hand to a worker, send.
//  - gate_room.cpp: room for a newcomer past the bounds.
//  - admission: who goes when the door is full.
//  - request_framing: where a request ends and what is turned down at once, each byte looked at once.
//  - turns: who has asked least lately, which orders the lines and the world's lock.
//  - local_programs: which program a connection comes from, and the game's own in this process.
// local_server.cpp joins the door to the HTTP library and the dispatcher.

#include <any>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "localserver/door/admission.h"
#include "localserver/door/local_programs.h"
#include "localserver/door/request_framing.h"
#include "localserver/door/turns.h"

namespace grelo::server {

/// The address of a connection's peer, as text ("127.0.0.1"); empty when it cannot be told. Every loopback address
/// is one machine, and reads as 127.0.0.1, so that a client cannot pass for many by binding to 127.0.0.2 and on.
std::string peerAddress(int socket);
/// The same of a peer's address as the system told it.
std::string addressOf(const sockaddr_in6& peer);

/// Names the calling thread, at most 15 bytes, as the system's tools show it.
void nameThisThread(const char* name);

/// What is taken off one connection at once, framed, and as much again passed over behind a whole request, before
/// the others' turn, wherever the read comes from: its framing's work is a few times its bytes, so that one read costs
/// what a piece costs, whatever the request's shape.
constexpr std::size_t kReadTurn = 16 * 1024;

/// A connection kept for a client's next request is closed once it has waited this long for one. The game's client
/// lets it go sooner, so that the server never closes one under a request on its way.
inline constexpr std::chrono::seconds kKeptIdle{30};
/// The requests one kept connection carries before its reply closes it, as its replies say.
inline constexpr std::size_t kKeptRequests = 1000;
/// A client keeps no more connections than a game's few downloads at once; past them its replies close theirs.
inline constexpr std::size_t kKeptOfAClient = Admission::kFewDownloads;

/// An open file that is sent as it lies, a piece at a time, so that a client that does not read holds only the
/// file's place and never a copy. It is closed with its last owner.
class SentFile {
public:
    SentFile() = default;
    SentFile(int fd, std::size_t length) : fd_(fd), left_(length) {}
    SentFile(SentFile&& other) noexcept { *this = std::move(other); }
    SentFile& operator=(SentFile&& other) noexcept;
    ~SentFile();

    std::size_t left() const { return left_; }
    int fd() const { return fd_; }
    /// Sends up to `most` bytes; what `send` returns.
    long sendTo(int socket, std::size_t most);
    /// Counts it among `files` until it is closed, wherever it is by then.
    void countIn(std::atomic<std::size_t>& files);

private:
    std::atomic<std::size_t>* counted_ = nullptr;
    int fd_ = -1;
    std::int64_t offset_ = 0;
    std::size_t left_ = 0;
};

/// A connection whose request has come in whole.
struct Arrival {
    int socket = -1;
    /// The whole request as the library reads it: its headers and its body. A body that came in chunks is in
    /// `chunks` instead until its worker joins it under its length, as work of its own client's.
    std::string received;
    std::optional<std::string> chunks;
    /// The session cookie's value, as the gate read it; empty without one.
    std::string session;
    /// Whose request it is, as the queue knows it (`Turns`), and where it comes from. Without a player's name it is
    /// the program it comes from once that is told, else its address.
    std::string client;
    std::string address;
    /// In order of arrival, for clients who stand level.
    std::uint64_t number = 0;
    /// How many requests its line's workers had taken when it was placed there, and then took before it.
    std::uint64_t placedAfter = 0;
    /// How many nameless requests its line's workers had taken when it was placed there, and when it became its
    /// client's first.
    std::uint64_t namelessPlacedAfter = 0;
    std::uint64_t namelessFirstAfter = 0;
    /// While first, how many nameless requests went before it that became their clients' first after it did.
    std::uint64_t namelessPassed = 0;
    std::uint64_t ahead = 0;
    /// Where its reply stands among those handed whole to the system, if its worker sent it all at once; else 0.
    std::uint64_t wholeAt = 0;
    /// Which of the gate's watchers has its connection, and takes its reply (`RequestGate::Watch`).
    std::size_t watcher = 0;
    /// Its connection is kept for its client's next request, unless the request asked for it closed: the worker
    /// says which.
    bool keep = false;
    /// What the worker wrote, which the gate sends on as fast as the client takes it.
    std::string reply;
    /// What of `reply` its worker sent at once: the watcher, on a busy machine a turn behind or waiting for a core,
    /// sends only the rest.
    std::size_t sent = 0;
    /// Sent after `reply`.
    SentFile file;
    /// Left by a worker of the commands' line for a request that needs a painter: the gate hands it on to the
    /// painters' line, and the painter that serves it again finds here what the first worker read.
    std::any forPainter;

    /// The bytes it holds of the request.
    std::size_t held() const { return received.size() + (chunks ? chunks->size() : 0); }
};

/// Reads each connection's request on a thread of its own (a watcher), and hands it to a worker only once its headers
/// and body are all there; the worker sends what the system takes of its reply at once, and the same watcher sends the
/// rest on. It reads a piece of each connection in turn, and looks at each byte once (`RequestFraming`), so that no
/// request's shape costs the others more than its bytes; what a client's request took of it is charged to the client,
/// as its worker's time is. A client that sends or reads slowly thus holds no worker, and loses its connection when its
/// deadline passes or it stops taking its reply. Workers take the request of the client that has asked least of the
/// server lately (`Turns`), and each is charged the work its requests did. A picture still to be painted is handed on
/// to workers of its own (`Arrival::forPainter`), so that however many are asked for, no command waits for a painter,
/// and one already painted waits for none. No flood of what costs nothing to make holds the threads that a player's
/// command on its kept connection needs: a connection kept for a player's or the game's next request is the keeper's
/// (`Watch`), and one worker takes only theirs. Each waits for a few, so that on a machine whose cores the flood's
/// processes hold it has one the moment a player asks, as it would beside no flood.
class RequestGate {
public:
    using Serve = std::function<void(Arrival&)>;
    /// Who holds a session, as `Sessions::holder` tells; empty for a session the server did not issue or took back.
    using Holder = std::function<std::string(std::string_view session)>;

    struct Limits {
        /// From the connection's arrival to its request's last byte.
        std::chrono::milliseconds deadline;
        /// The largest body; a request that announces or sends a larger one is turned down at once.
        std::size_t largestBody;
        /// How long a client may take none of its reply.
        std::chrono::milliseconds writeIdle;
        /// Those that take any command; one more takes only a player's or the game's.
        std::size_t workers;
        /// Those that take only the requests handed on to be painted, in their own line.
        std::size_t painters;
        /// The connections kept at once, waiting, served or sending. Past them, once the newcomer has had its first
        /// turn, the newest whole request of a client with a crowd of them waiting for a worker goes, else one that
        /// only holds a place, as `Admission` chooses, of the address that holds the most places.
        std::size_t connections;
        /// The files that connections and the files their replies send may hold together: what the process may
        /// open less what the server keeps for itself. A newcomer past them waits for room, never refused.
        std::size_t files;
        /// The same, of the connections from one address; a newcomer past them closes one of its own address's.
        std::size_t connectionsPerAddress;
        /// How long a stop waits for the replies of the commands under way to be taken.
        std::chrono::milliseconds drain;
        /// The bytes that requests may hold together, from their first byte until a worker is done with them.
        std::size_t heldBytes;
        /// The bytes that replies may hold together, from their worker's end until the client has taken them; past
        /// them, the connection that has waited longest for its client to take more is closed.
        std::size_t replyBytes;
    };

    RequestGate(const Limits& limits, Serve serve, Holder holder, Turns& turns);
    ~RequestGate();
    RequestGate(const RequestGate&) = delete;
    RequestGate& operator=(const RequestGate&) = delete;

    /// Takes over a listening socket, non-blocking, and accepts from it on `threads` threads of its own until the
    /// stop, which closes it.
    void listen(int listener, std::size_t threads);
    /// Takes over an accepted socket, non-blocking; it is closed once served or given up.
    void admit(int socket);
    /// The bytes of replies that their clients have not taken yet, as the gate holds them.
    std::size_t repliesHeld() const { return replies_; }
    /// What the steps of framing every request so far have done, on this thread and on the workers.
    FramingWork framingWork() const;
    /// The requests waiting for a worker, by client.
    std::map<std::string, std::size_t> waiting();
    /// The door's connections that only hold a place (`Admission::places`), as its watcher last went to wait.
    std::size_t placesHeld() const { return places_; }
    /// The sockets of the game in this process, which the gate names its program's at once.
    const std::shared_ptr<OwnClients>& ownClients() const { return programs_.ownClients(); }
    /// The most bytes that one read has taken off a connection, framed and passed over.
    std::size_t mostReadAtOnce() const { return mostReadAtOnce_; }
    /// Takes no more requests and drops those not begun, sends the replies of those under way within the limit's
    /// drain, and joins the threads.
    void stop();

private:
    struct Connection;
    class Watcher;
    /// The door's watcher takes each connection as it comes. Once kept for its client's next request, a connection
    /// moves to the keeper's, whose thread waits for a few players and the game, and so has a core the moment one
    /// asks, however far behind the door's is beside a flood on a busy machine.
    enum Watch : std::size_t { kDoor, kKeeper, kWatchers };
    /// A client's requests waiting in a line, by their numbers: in order of arrival, and each found at once by its
    /// number when its client goes, among thousands beside a flood.
    using Line = std::map<std::uint64_t, Arrival>;
    /// Each line of requests has workers of its own.
    enum Lane : std::size_t { kCommands, kPainting, kLanes };

    /// A watcher's thread: the phases of each of its connections but its serving.
    void watch(Watch which);
    /// A worker's thread; `namedOnly` for the one that takes only the requests of players and the game, so that one
    /// of them waits for no flood's command to end, and is woken as soon as one comes.
    void work(Lane lane, bool namedOnly = false);
    /// Where a whole request stands in line.
    void placeInLine(Arrival& arrival) const;
    /// Whether a client is one that no player's session names: an address or a program.
    static bool nameless(std::string_view client);
    /// Moves the requests still waiting whose programs were found to their programs' own lines; on the finder's
    /// thread.
    void cameFrom(const std::vector<LocalPrograms::Program>& found);
    void wake(Watch which = kDoor);
    /// Whether a connection may be kept for `client`, within the few a client keeps, which it then counts; and lets
    /// go of one so counted. Either watcher.
    bool keepFor(const std::string& client);
    void letGoOfKept(const std::string& client);
    /// Closes the connections accepted, and not yet taken by the watcher, whose clients have gone; on the accepting
    /// thread.
    void letGoOfTheGone();
    /// Waits while the watcher has a few accepted still to take; on the accepting thread.
    void waitForTheWatcher();
    /// An accepting thread's: takes each connection the system has queued, until the stop.
    void acceptFrom();
    /// A connection as it was accepted, with its ends where the system told them then.
    struct Accepted {
        int socket = -1;
        std::optional<LocalPrograms::Ends> ends;
    };
    /// Those taken at once: lets go of those whose clients have gone, and admits the rest.
    void admitAll(std::vector<Accepted>& taken);
    void admitLive(Accepted&& taken);
    /// Closes a connection that was admitted.
    void release(int socket);
    /// The door's files taken: its connections' sockets, the files their replies send, and one for each connection
    /// whose reply is not known yet, which may send a file: a burst of downloads, admitted before any of their files
    /// is opened, would otherwise open as many files again past the door's, which in its process are the game's.
    std::size_t filesTaken() const { return open_ + files_ + mayOpen_; }
    /// Its reply is known, with its file if it sends one: no more room is kept for one. Any thread; once only counts.
    void replied(int socket);
    /// A connection kept for its client's next request keeps room for that request's file again, as a newcomer does.
    void mayOpenAgain(int socket);
    /// The same on the closing thread, for one that nothing watches any longer: a close costs what the system does to
    /// end the connection, its peer's end too when that is on this machine, which the watcher then spends on seeing
    /// others go.
    void releaseLater(int socket);
    /// The closing thread's.
    void closeReleased();
    /// Closes a few of those let go; false if none was left. Any thread.
    bool closeSome();
    bool stopped();
    /// The next request for a worker of `lane`, of a player's or the game's if `namedOnly`; the mutex is held.
    Arrival takeNext(Lane lane, bool namedOnly);
    /// Whether one of a player or the game waits in the commands' line; the mutex is held.
    bool namedWaiting() const;
    void noteWork(const FramingWork& work);
    /// Puts a body that came in chunks behind its head, on the worker that serves it.
    void joinFor(Arrival& arrival);

    Limits limits_;
    Serve serve_;
    Holder holder_;
    Turns& turns_;
    std::array<int, kWatchers> wakeUp_{-1, -1};
    std::atomic<std::size_t> open_ = 0;
    std::atomic<std::size_t> held_ = 0;
    std::atomic<std::size_t> replies_ = 0;
    std::atomic<std::size_t> mostReadAtOnce_ = 0;
    std::atomic<std::size_t> places_ = 0;
    mutable std::mutex workMutex_;
    FramingWork framingWork_;

    std::mutex mutex_;
    std::array<std::condition_variable, kLanes> ready_;
    /// For the worker that takes only the named.
    std::condition_variable namedReady_;
    /// Told when a connection is closed, for a burst that waits for room.
    std::condition_variable room_;
    /// The accepting thread waits for room, so that the watcher makes it of any that only holds a place.
    std::atomic<bool> roomWanted_ = false;
    /// Held as the accepting thread finds room, and as the keeper closes a kept one for it.
    std::mutex roomMutex_;
    /// The files that replies send, open: from their worker's open, so that those a watcher behind the workers has
    /// not taken yet count too.
    std::atomic<std::size_t> files_ = 0;
    /// The connections whose replies are not known yet, and which those are, by socket.
    std::atomic<std::size_t> mayOpen_ = 0;
    std::size_t numbers_ = 0;
    std::unique_ptr<std::atomic<bool>[]> mayOpenOf_;
    std::vector<Accepted> admitted_;
    /// Some are admitted that the watcher has not taken yet.
    std::atomic<bool> newcomers_ = false;
    /// Of each lane, by client, each in order of arrival.
    std::array<std::map<std::string, Line>, kLanes> arrived_;
    /// The client a waiting request was moved to once its program was found, by socket.
    std::unordered_map<int, std::string> moved_;
    /// The programs found of connections that send a download, by socket and their request's number, for the watcher
    /// to take: what a program's downloads hold of the door comes out of its share.
    std::vector<LocalPrograms::Program> downloadsFound_;
    std::uint64_t arrivals_ = 0;
    /// Of each lane, how many requests its workers have taken.
    std::array<std::uint64_t, kLanes> taken_{};
    /// Of each lane, how many of those were nameless, and whose the last few of each were.
    std::array<std::uint64_t, kLanes> namelessTaken_{};
    std::array<NamelessTurns, kLanes> namelessTurns_;
    /// Of each watcher, the replies for its connections, and whether some are there that it has not taken yet.
    std::array<std::vector<Arrival>, kWatchers> answered_;
    std::array<std::atomic<bool>, kWatchers> answers_{};
    bool stopping_ = false;
    /// The workers have ended, so that no reply is still to come.
    bool workersDone_ = false;
    /// Each watcher still takes the workers' replies.
    std::array<bool, kWatchers> watching_{true, true};
    /// The door's watcher has nothing left to close for a newcomer that waits for files but a kept connection, which
    /// is the keeper's to close.
    std::atomic<bool> keptMayGo_ = false;
    /// The replies handed whole to the system, each counted just before its last send, so that whatever its client
    /// does once it has read it, on another connection too, counts after it.
    std::atomic<std::uint64_t> wholeReplies_ = 0;

    std::mutex keptMutex_;
    /// The connections kept, by the client they are kept for, in either watcher.
    std::unordered_map<std::string, std::size_t> keptOf_;

    std::mutex closingMutex_;
    std::condition_variable closing_;
    std::vector<int> toClose_;
    /// Let go and not yet closed: still open, and no longer anyone's to close for room.
    std::atomic<std::size_t> unclosed_ = 0;
    bool closerStopping_ = false;

    /// The listening socket, and what tells its accepting threads to stop.
    int listener_ = -1;
    /// Its own end, which is every accepted connection's; none if the system did not tell it.
    std::optional<sockaddr_in6> listening_;
    int stopAccepting_ = -1;
    std::atomic<bool> accepting_ = false;
    std::vector<std::thread> accepters_;

    /// After the lines it moves requests in, so that it ends before them.
    LocalPrograms programs_;
    std::thread closer_;
    std::array<std::unique_ptr<Watcher>, kWatchers> watchers_;
    std::array<std::thread, kWatchers> watcherThreads_;
    std::vector<std::thread> workers_;
};

} // namespace grelo::server
