#pragma once

// The watcher of the gate's connections, shared by the files that hold its phases.

#include "localserver/door/request_gate.h"

#include "localserver/door/admission.h"

#include <fcntl.h>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <queue>
#include <random>
#include <ranges>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace grelo::server {

using Clock = std::chrono::steady_clock;

/// A file is sent no faster than this at a time, so that one download does not keep the others waiting.
inline constexpr std::size_t kFilePiece = 256 * 1024;
// A client with this many whole requests waiting for a worker is a crowd; fewer may be a game's few downloads at once.
inline constexpr std::ptrdiff_t kCrowd = 4;
// While more than this many whole requests wait, those whose clients have gone are looked for in one call to the
// system every `kLookForTheGone` as well as when a newcomer waits for files.
inline constexpr std::size_t kManyWaiting = 256;
inline constexpr std::chrono::milliseconds kLookForTheGone{20};
// How many of a batch's events are taken between two looks for clients that have hung up.
inline constexpr int kTurnsBetweenHangUps = 64;
// How many a newcomer waiting for files has made room for at once.
inline constexpr std::size_t kRoomAtOnce = 16;
inline constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
/// Past its deadline, a request that the gate is behind on is read on while a turn found more waiting within this long:
/// on a busy machine the system may hand on what its client wrote as late as a reader's window.
inline constexpr std::chrono::milliseconds kStillComing = Admission::kReadingWindow;
/// How soon a reply handed whole to the system is first looked at again, to see whether its client has taken it; the
/// wait doubles after each look, up to the longest.
inline constexpr std::chrono::milliseconds kFirstLookAtTheTaken{2};
inline constexpr std::chrono::milliseconds kLongestLookAtTheTaken{250};

inline int millisecondsUntil(Clock::time_point due) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, std::numeric_limits<int>::max()));
}

/// Whether the system still holds some of what was sent on the socket that its client has not acknowledged; once
/// the end of sending is told, that end counts one.
inline bool untaken(int socket, bool endTold) {
    int held = 0;
    return ioctl(socket, SIOCOUTQ, &held) == 0 && held > (endTold ? 1 : 0);
}

/// Whether the connection was reset, so that nothing it holds will be taken.
inline bool broken(int socket) {
    int error = 0;
    socklen_t length = sizeof error;
    return getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0;
}

} // namespace grelo::server

namespace grelo::server {

/// An admitted connection, from its first byte to its reply's last.
struct RequestGate::Connection {
    enum class Phase { Reading, Serving, Sending };

    int socket = -1;
    /// Tells it from an earlier connection given the same socket, whose events may still be in hand.
    std::uint32_t serial = 0;
    std::string address;
    /// Its ends, where the system told them as it was accepted.
    std::optional<LocalPrograms::Ends> ends;
    Phase phase = Phase::Reading;
    /// When it is given up: its request's deadline, and then a while after the client last took some of its reply.
    Clock::time_point due;
    /// Since when it has waited on its client: to send its request whole, or to take more of its reply.
    Clock::time_point waiting;
    /// When a turn last found a whole turn's worth waiting: its client was sending faster than the gate read.
    Clock::time_point behind;
    RequestFraming framing;
    /// What the framing's work came to when last noted.
    FramingWork noted;
    /// The time spent reading it, charged to its client once it is placed in line.
    Clock::duration reading{};
    bool continued = false;
    /// It has had a turn, so that a request still not whole is one that comes in pieces.
    bool turned = false;
    /// The list of the watcher's that watches it, or -1.
    int watched = -1;
    /// The client has sent all that it will.
    bool ended = false;
    /// Its client went while a worker had its request, so that its reply goes nowhere.
    bool gone = false;
    /// Whose request it is, once whole, and its number in the line.
    std::string client;
    std::uint64_t number = 0;
    /// Whose share what it holds comes out of: its client's, or once a download's program is found, that program's.
    std::string holder;
    /// Its reply sends a file, which the gate counts among its files until it is closed.
    bool sendsFile = false;
    /// Something came behind its whole request, which was passed over unread: its connection is not kept.
    bool sentBehind = false;
    /// Whose next request it is kept for, once its reply is sent, and how many it has carried.
    std::string keptFor;
    std::size_t requests = 0;
    /// Where its last reply stands among those handed whole to the system: kept, the lowest has been kept longest,
    /// as its client saw, though on a busy machine its worker may be the last to hand it back.
    std::uint64_t keptSince = 0;
    /// Its reply, once sent, is followed by its client's next request rather than by its close.
    bool keep = false;
    /// Its reply is all with the system, its end told, and it is closed once its client has taken the reply.
    bool closing = false;
    /// Until when a closing one waits for its client to take more, and the wait before its next look.
    Clock::time_point givenUp;
    std::chrono::milliseconds look{};
    std::string reply;
    std::size_t sent = 0;
    /// What its client had taken of its reply when last asked: what it acknowledged and the room it offers, whose
    /// sum grows only as it reads. The system wakes the gate to send more only once a third of the socket's room is
    /// free, seconds apart for a slow reader.
    std::uint64_t taken = 0;
    SentFile file = {};
};

/// A thread that takes each of its connections from its arrival to its reply's last byte, through its phases: accept,
/// read, make room (for a newcomer past the bounds), hand to a worker, send. The door's takes every connection as it
/// comes, and hands one kept for its client's next request to the keeper's, which makes room only of its own kept ones
/// and only once the door has nothing else that may go. Each wake costs what has happened, never
/// what is kept: the system tells which connections have something, and the deadlines and the waits are kept in order.
/// A connection's first turn comes before any other's next one (`Admission`): newcomers and those whose first bytes
/// have come are looked at between every two turns of the rest, so that a request sent whole waits for one turn of
/// a sender in pieces at most, whatever the crowd.
class RequestGate::Watcher {
public:
    Watcher(RequestGate& gate, Watch which)
        : gate_(gate),
          which_(which),
          limits_(gate.limits_),
          events_(epoll_create1(EPOLL_CLOEXEC)),
          fresh_(epoll_create1(EPOLL_CLOEXEC)),
          hangUps_(epoll_create1(EPOLL_CLOEXEC)) {
        if (events_ < 0 || fresh_ < 0 || hangUps_ < 0) {
            throw std::runtime_error("Cannot make the server's list of connections.");
        }
        watchFor(EPOLL_CTL_ADD, gate_.wakeUp_[which_], EPOLLIN);
        watchFor(EPOLL_CTL_ADD, fresh_, EPOLLIN);
        watchFor(EPOLL_CTL_ADD, hangUps_, EPOLLIN);
    }
    ~Watcher() {
        close(hangUps_);
        close(fresh_);
        close(events_);
    }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    void run();
    /// Takes over a connection kept for its client's next request from the door's watcher; any thread.
    void takeOver(Connection connection);

private:
    using Phase = Connection::Phase;
    using Deadline = std::pair<Clock::time_point, int>;

    /// What the workers and `admit` have left for the watcher since it last looked.
    struct Handed {
        std::vector<Accepted> admitted;
        std::vector<Arrival> answered;
        std::vector<LocalPrograms::Program> downloadsFound;
        bool workersDone = false;
    };

    int timeout() const;
    /// The connection an event is about, unless it is gone since: a socket closed in a batch may be taken again by a
    /// newcomer before the rest of the batch is looked at.
    Connection* eventOf(const epoll_event& event);
    /// Whether it was a turn of a connection's, a read or a send: a client that has gone takes none.
    bool onReady(const epoll_event& event);
    /// Lets go first of those in a batch whose clients have hung up, so that on a busy machine none waits for the
    /// others' turns to be seen; their events are taken.
    void hungUp(std::vector<epoll_event>& ready, int count);
    /// The same of every connection whose client has hung up since the last round, before anything else is done.
    void letGoOfTheHungUp();
    /// Reads what came before its client hung up, and lets it go if its request is not whole by then.
    void readHungUp(Connection& connection);
    /// Their clients have gone while their requests wait: the requests leave their lines and the connections are
    /// closed; one that a worker has is closed once its worker is done.
    void gone(const std::vector<int>& sockets);
    Handed takeHanded();

    void accept(const Accepted& taken);
    /// Gives their first turn to the newcomers and to those whose first bytes have come, then makes room.
    void firstTurns();
    /// The keeper's: watches the connections the door's watcher has handed over.
    void settle();
    /// Gives the connection its turn: reads a piece of what has come, and answers or hands on what is whole or
    /// refused. No read takes more of a connection at once, so that none keeps the others waiting.
    void read(Connection& connection);
    /// Reads a piece of what has come for its framing, adding to `taken` what it took off the socket; false when the
    /// connection is broken.
    bool readFrom(Connection& connection, std::size_t& taken);
    /// Takes off the socket a piece of what has come behind a whole request; false when the connection is broken.
    bool passOver(Connection& connection, std::size_t& taken);
    /// Closes connections that only hold a place until every address and the door are within their bounds, or
    /// none is left that may go.
    void makeRoom();
    /// Tells the connection to come back and closes it; false for none.
    bool closeForRoom(std::optional<int> socket);
    /// Closes the connection kept longest for its client's next request, once nothing else may go; false for none.
    bool closeKept();
    /// Lets go of the connections whose whole requests wait and whose clients have gone, once a round at most.
    void letGoOfTheGone();
    /// Closes the downloads that `Admission` chooses to free `files`; how many.
    std::size_t closeDownloads(std::size_t files);
    /// Whether its client has taken some of its reply since it was last asked; either way, asks again.
    bool tookSome(Connection& connection) const;
    /// Whether it has sent what is not read yet, which tells without reading it.
    bool delivering(int socket) const;
    /// The same, asked again only once it has had a turn since it was last found to.
    bool stillDelivering(int socket);
    /// The same, of a whole request that no worker has taken yet (of `address`, or of any when it is null), of a
    /// client that has at least `fewest` waiting, so that nothing it asks is done; false for none.
    bool closeAwaitingWorker(const std::string* address, std::ptrdiff_t fewest);
    /// Past the bound of what requests may hold, the one being read that holds most is told to come back.
    void keepWithinHeldBytes();
    /// Past the bound of what replies may hold, the one that has waited longest for its client is closed.
    void keepWithinReplyBytes();
    void handToWorker(Connection& connection);
    /// Whether its connection is kept for its client's next request once its reply is sent: a player's, or the
    /// game's in this process, that did not ask for it closed, within the few a client keeps. Nothing else is: what
    /// costs nothing to make gets a connection of its own for each request, and waits the system's queue for it.
    bool keeps(Connection& connection, const Arrival& arrival);
    /// Its reply is all sent: it is kept for its client's next one, else closed once its client has taken it.
    void sent(Connection& connection);
    /// The door's: moves a kept connection to the keeper.
    void handOver(Connection& connection);
    /// Closes it if its client has taken all of its reply, or has taken none for the window it is given; else looks
    /// again later. `hungUp` for the client's end of sending, which is told once.
    void closeOnceTaken(Connection& connection, bool hungUp);
    void answer(Arrival& arrival);
    /// Sends what the client takes now, past what went already (`alreadySent` of `reply`), and waits for it to take
    /// more.
    void send(Connection& connection, std::string reply, SentFile file, std::size_t alreadySent = 0);
    void sendMore(Connection& connection);
    /// Sends what the client takes; false when the connection is done with.
    bool sendTo(Connection& connection);
    void passDeadlines();
    /// Stopping takes no more requests, and waits only for the replies of the commands under way; true once done.
    bool drained(bool workersDone);
    void finish();

    /// The client has done something, or the connection has moved on to another phase.
    void waitAgain(Connection& connection, Phase phase);
    /// Where it stands among the downloads, if it is one.
    void noteDownload(const Connection& connection);
    /// What a request being read holds no longer counts once it is let go.
    void forget(Connection& connection);
    void drop(Connection& connection);
    void watchFor(int op, int socket, std::uint32_t wanted, int in = -1);
    /// Watches it no longer for what it sends, in either list.
    void unwatch(Connection& connection) const;

    RequestGate& gate_;
    const Watch which_;
    const Limits& limits_;
    const int events_;
    /// The connections still to have their first turn, and those kept for their next request, watched apart so that
    /// they are found between any two turns.
    const int fresh_;
    /// Every connection, watched apart for its client's hang-up alone, once: those that have gone are let go at the
    /// start of each round, however many others' turns the system has ready before theirs.
    const int hangUps_;
    std::unordered_map<int, Connection> connections_;
    std::uint32_t serials_ = 0;
    Admission admission_;
    /// Picks among strangers closed for room; seeded alike each run.
    std::mt19937 strangers_{1};
    std::priority_queue<Deadline, std::vector<Deadline>, std::greater<>> deadlines_;
    /// The watcher's rounds, and the one it last looked for clients gone in.
    std::uint64_t round_ = 0;
    std::uint64_t lookedForTheGone_ = ~std::uint64_t{0};
    Clock::time_point lookedForTheGoneAt_;
    /// The connections whose whole requests wait or are served.
    std::size_t serving_ = 0;
    /// Those found to have sent what is not read yet, until their next turn.
    std::unordered_set<int> delivering_;
    /// The connections that send a file, as their readers and holders stand.
    Admission::Downloads downloads_;
    bool draining_ = false;
    /// Handed over and not yet watched; once the keeper has finished, what comes is closed.
    std::mutex intakeMutex_;
    std::vector<Connection> intake_;
    std::atomic<bool> handedOver_ = false;
    bool finished_ = false;
    Clock::time_point drainEnds_;
};

} // namespace grelo::server
