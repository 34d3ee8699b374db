#include "localserver/request_gate.h"

#include "localserver/admission.h"

#include <fcntl.h>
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
namespace {

using Clock = std::chrono::steady_clock;

/// A file is sent no faster than this at a time, so that one download does not keep the others waiting.
constexpr std::size_t kFilePiece = 256 * 1024;
// A client with this many whole requests waiting for a worker is a crowd; fewer may be a game's few downloads at once.
constexpr std::ptrdiff_t kCrowd = 4;
// While more than this many whole requests wait, those whose clients have gone are looked for in one call to the
// system every `kLookForTheGone` as well as when a newcomer waits for files.
constexpr std::size_t kManyWaiting = 256;
constexpr std::chrono::milliseconds kLookForTheGone{20};
// How many of a batch's events are taken between two looks for clients that have hung up.
constexpr int kTurnsBetweenHangUps = 64;
// How many a newcomer waiting for files has made room for at once.
constexpr std::size_t kRoomAtOnce = 16;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
/// Past its deadline, a request that the gate is behind on is read on while a turn found more waiting within this long:
/// on a busy machine the system may hand on what its client wrote as late as a reader's window.
constexpr std::chrono::milliseconds kStillComing = Admission::kReadingWindow;

int millisecondsUntil(Clock::time_point due) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now()).count();
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, std::numeric_limits<int>::max()));
}

} // namespace

/// An admitted connection, from its first byte to its reply's last.
struct RequestGate::Connection {
    enum class Phase { Reading, Serving, Sending };

    int socket = -1;
    /// Tells it from an earlier connection given the same socket, whose events may still be in hand.
    std::uint32_t serial = 0;
    std::string address;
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
    std::string reply;
    std::size_t sent = 0;
    /// What its client had taken of its reply when last asked: what it acknowledged and the room it offers, whose
    /// sum grows only as it reads. The system wakes the gate to send more only once a third of the socket's room is
    /// free, seconds apart for a slow reader.
    std::uint64_t taken = 0;
    SentFile file = {};
};

/// The one thread that takes every connection from its arrival to its reply's last byte, through its phases: accept,
/// read, make room (for a newcomer past the bounds), hand to a worker, send. Each wake costs what has happened, never
/// what is kept: the system tells which connections have something, and the deadlines and the waits are kept in order.
/// A connection's first turn comes before any other's next one (`Admission`): newcomers and those whose first bytes
/// have come are looked at between every two turns of the rest, so that a request sent whole waits for one turn of
/// a sender in pieces at most, whatever the crowd.
class RequestGate::Watcher {
public:
    explicit Watcher(RequestGate& gate)
        : gate_(gate),
          limits_(gate.limits_),
          events_(epoll_create1(EPOLL_CLOEXEC)),
          fresh_(epoll_create1(EPOLL_CLOEXEC)),
          hangUps_(epoll_create1(EPOLL_CLOEXEC)) {
        if (events_ < 0 || fresh_ < 0 || hangUps_ < 0) {
            throw std::runtime_error("Cannot make the server's list of connections.");
        }
        watchFor(EPOLL_CTL_ADD, gate_.wakeUp_, EPOLLIN);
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

private:
    using Phase = Connection::Phase;
    using Deadline = std::pair<Clock::time_point, int>;

    /// What the workers and `admit` have left for the watcher since it last looked.
    struct Handed {
        std::vector<int> admitted;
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
    /// Their clients have gone while their requests wait: the requests leave their lines and the connections are
    /// closed; one that a worker has is closed once its worker is done.
    void gone(const std::vector<int>& sockets);
    Handed takeHanded();

    void accept(int socket);
    /// Gives their first turn to the newcomers and to those whose first bytes have come, then makes room.
    void firstTurns();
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
    void answer(Arrival& arrival);
    /// Sends what the client takes now, and waits for it to take more.
    void send(Connection& connection, std::string reply, SentFile file);
    void sendMore(Connection& connection);
    /// Sends what the client takes; false when the connection is done with.
    bool sendTo(Connection& connection);
    void passDeadlines();
    /// Stopping takes no more requests, and waits only for the replies of the commands under way; true once done.
    bool drained(bool workersDone);
    void finish();

    /// The client has done something, or the connection has moved on to another phase.
    void waitAgain(Connection& connection, Phase phase);
    /// What a request being read holds no longer counts once it is let go.
    void forget(Connection& connection);
    void drop(Connection& connection);
    void watchFor(int op, int socket, std::uint32_t wanted, int in = -1);
    /// Watches it no longer for what it sends, in either list.
    void unwatch(Connection& connection) const;

    RequestGate& gate_;
    const Limits& limits_;
    const int events_;
    /// The connections still to have their first turn, watched apart so that they are found between any two turns.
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
    /// Downloads begun or found to be a program's, and their count when a look found none to close.
    std::uint64_t downloadsChanged_ = 0;
    std::uint64_t noDownloadsToClose_ = ~std::uint64_t{0};
    bool draining_ = false;
    Clock::time_point drainEnds_;
};

void RequestGate::Watcher::run() {
    std::vector<epoll_event> ready(1024);
    for (;;) {
        const int count = epoll_wait(events_, ready.data(), static_cast<int>(ready.size()), timeout());
        admission_.nextRound(Clock::now());
        ++round_;
        letGoOfTheHungUp();
        hungUp(ready, count);
        firstTurns();
        // Clients that have gone are let go between the others' turns without one of their own, so that on a busy
        // machine a storm of newcomers, each read first, does not keep thousands of them waiting to be seen; and
        // those that go meanwhile every few turns, since a batch's turns may take that machine a while.
        for (int i = 0; i < count; ++i) {
            if (onReady(ready[i])) firstTurns();
            if (i % kTurnsBetweenHangUps == kTurnsBetweenHangUps - 1) letGoOfTheHungUp();
        }
        if (serving_ > kManyWaiting) letGoOfTheGone();
        keepWithinHeldBytes();
        Handed handed = takeHanded();
        for (const int socket : handed.admitted) accept(socket);
        for (const LocalPrograms::Program& program : handed.downloadsFound) {
            const auto found = connections_.find(program.socket);
            if (found != connections_.end() && found->second.number == program.ticket) {
                found->second.holder = program.name;
                ++downloadsChanged_;
            }
        }
        makeRoom();
        for (Arrival& arrival : handed.answered) answer(arrival);
        keepWithinReplyBytes();
        if (draining_ && drained(handed.workersDone)) break;
        passDeadlines();
    }
    finish();
}

int RequestGate::Watcher::timeout() const {
    int timeout = deadlines_.empty() ? -1 : millisecondsUntil(deadlines_.top().first);
    // Past a bound, room comes when a grace or a reply's window ends, whether or not anything happens then.
    const bool roomMatters =
        gate_.roomWanted_ || admission_.size() > std::min(limits_.connections, limits_.connectionsPerAddress);
    if (const auto next = roomMatters ? admission_.nextChange() : std::nullopt) {
        const int untilNext = millisecondsUntil(*next);
        timeout = timeout < 0 ? untilNext : std::min(timeout, untilNext);
    }
    if (draining_) timeout = std::min(timeout < 0 ? 10 : timeout, 10);
    return timeout;
}

RequestGate::Connection* RequestGate::Watcher::eventOf(const epoll_event& event) {
    const auto found = connections_.find(static_cast<int>(event.data.u64 & 0xffff'ffffU));
    if (found == connections_.end() || found->second.serial != event.data.u64 >> 32U) return nullptr;
    return &found->second;
}

bool RequestGate::Watcher::onReady(const epoll_event& event) {
    if (event.data.u64 == static_cast<std::uint64_t>(gate_.wakeUp_)) {
        std::uint64_t wakes = 0;
        [[maybe_unused]] const auto got = ::read(gate_.wakeUp_, &wakes, sizeof wakes);
        return false;
    }
    Connection* const connection = eventOf(event);
    if (connection == nullptr || event.events == 0) return false;
    if (connection->phase == Phase::Reading) {
        read(*connection);
        return true;
    }
    if (connection->phase == Phase::Sending) {
        sendMore(*connection);
        return true;
    }
    if ((event.events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0) gone({connection->socket});
    return false;
}

void RequestGate::Watcher::hungUp(std::vector<epoll_event>& ready, int count) {
    std::vector<int> waiting;
    for (int i = 0; i < count; ++i) {
        if ((ready[i].events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) == 0) continue;
        Connection* const connection = eventOf(ready[i]);
        if (connection == nullptr || connection->phase == Phase::Sending) continue;
        // Its turn is taken now, and never again in this batch.
        ready[i].events = 0;
        if (connection->phase == Phase::Serving) {
            waiting.push_back(connection->socket);
        } else {
            // What came before the hang-up is read once, as any turn would: a request refused is still told so.
            read(*connection);
        }
    }
    gone(waiting);
}

void RequestGate::Watcher::letGoOfTheHungUp() {
    std::array<epoll_event, 256> ready{};
    std::vector<int> waiting;
    for (int count = static_cast<int>(ready.size()); count == static_cast<int>(ready.size());) {
        count = epoll_wait(hangUps_, ready.data(), static_cast<int>(ready.size()), 0);
        for (int i = 0; i < count; ++i) {
            Connection* const connection = eventOf(ready[i]);
            // A client that ends its sending may still read its reply.
            if (connection == nullptr || connection->phase == Phase::Sending || connection->gone) continue;
            if (connection->phase == Phase::Serving) {
                waiting.push_back(connection->socket);
            } else {
                read(*connection);
            }
        }
    }
    gone(waiting);
}

void RequestGate::Watcher::gone(const std::vector<int>& sockets) {
    if (sockets.empty()) return;
    std::vector<Arrival> left;
    std::vector<Connection*> served;
    {
        // One hold of the lock for all that go at once, which the workers wait for meanwhile.
        const std::scoped_lock lock(gate_.mutex_);
        for (const int socket : sockets) {
            Connection& connection = connections_.at(socket);
            if (connection.gone) continue;
            unwatch(connection);
            const auto moved = gate_.moved_.find(socket);
            const std::string& client = moved == gate_.moved_.end() ? connection.client : moved->second;
            bool found = false;
            for (auto& line : gate_.arrived_) {
                const auto waiting = line.find(client);
                if (waiting == line.end()) continue;
                const auto arrival = waiting->second.find(connection.number);
                if (arrival == waiting->second.end() || arrival->second.socket != socket) continue;
                left.push_back(std::move(arrival->second));
                waiting->second.erase(arrival);
                if (waiting->second.empty()) line.erase(waiting);
                found = true;
                break;
            }
            if (moved != gate_.moved_.end()) gate_.moved_.erase(moved);
            if (!found) served.push_back(&connection);
        }
    }
    for (const Arrival& arrival : left) {
        gate_.held_ -= arrival.held();
        drop(connections_.at(arrival.socket));
    }
    // A worker has the rest: each is let go once its worker is done.
    for (Connection* connection : served) connection->gone = true;
}

RequestGate::Watcher::Handed RequestGate::Watcher::takeHanded() {
    Handed handed;
    const std::scoped_lock lock(gate_.mutex_);
    if (gate_.stopping_ && !draining_) {
        draining_ = true;
        drainEnds_ = Clock::now() + limits_.drain;
    }
    handed.workersDone = gate_.workersDone_;
    handed.admitted.swap(gate_.admitted_);
    gate_.room_.notify_all();
    handed.answered.swap(gate_.answered_);
    handed.downloadsFound.swap(gate_.downloadsFound_);
    return handed;
}

void RequestGate::Watcher::accept(int socket) {
    const std::string address = peerAddress(socket);
    const auto due = Clock::now() + limits_.deadline;
    Connection& connection = connections_
                                 .try_emplace(socket, Connection{.socket = socket,
                                                                 .serial = ++serials_,
                                                                 .address = address,
                                                                 .due = due,
                                                                 .framing = RequestFraming(limits_.largestBody)})
                                 .first->second;
    admission_.enter(socket, address, Clock::now());
    waitAgain(connection, Phase::Reading);
    watchFor(EPOLL_CTL_ADD, socket, EPOLLIN, fresh_);
    epoll_event hangUp{.events = EPOLLRDHUP | EPOLLET,
                       .data = {.u64 = std::uint64_t{connection.serial} << 32U | static_cast<std::uint32_t>(socket)}};
    epoll_ctl(hangUps_, EPOLL_CTL_ADD, socket, &hangUp);
    deadlines_.emplace(due, socket);
    // Its first look: the game's request, sent in one write, is mostly there already.
    read(connection);
}

void RequestGate::Watcher::firstTurns() {
    // Between two turns of the others this is one question to the system when nothing is new.
    if (gate_.newcomers_.exchange(false)) {
        std::vector<int> admitted;
        {
            const std::scoped_lock lock(gate_.mutex_);
            admitted.swap(gate_.admitted_);
        }
        gate_.room_.notify_all();
        for (const int socket : admitted) accept(socket);
    }
    std::array<epoll_event, 64> ready{};
    const int count = epoll_wait(fresh_, ready.data(), static_cast<int>(ready.size()), 0);
    for (int i = 0; i < count; ++i) {
        Connection* const connection = eventOf(ready[i]);
        if (connection != nullptr && connection->phase == Phase::Reading) read(*connection);
    }
    makeRoom();
}

void RequestGate::Watcher::makeRoom() {
    // A client with many requests waiting is the crowd, and pays first; then those that only hold a place. Nothing
    // is read here: a newcomer costs the others a close, never the reading of what the closed one sent. A whole
    // request of a client that is no crowd is never closed for room, nor a newcomer still to have its first turn.
    const Admission::Delivered delivered = [this](int socket) { return stillDelivering(socket); };
    for (const std::string& address : admission_.over(limits_.connectionsPerAddress)) {
        while (admission_.of(address) > limits_.connectionsPerAddress) {
            if (!closeAwaitingWorker(&address, kCrowd) && !closeForRoom(admission_.toCloseOf(address, delivered))) {
                break;
            }
        }
    }
    while (admission_.size() > limits_.connections) {
        if (!closeAwaitingWorker(nullptr, kCrowd) && !closeForRoom(admission_.toClose(delivered))) break;
    }
    // A newcomer waits for files: any that holds a place goes, within the bounds too, a few at once, so that those
    // queued behind it are taken in a few wakes. Those let go and not yet closed are on their way out, and make room
    // already.
    const auto taken = [this] { return gate_.filesTaken() - gate_.unclosed_; };
    if (gate_.roomWanted_ && taken() + kRoomAtOnce > limits_.files) letGoOfTheGone();
    while (gate_.roomWanted_ && taken() + kRoomAtOnce > limits_.files) {
        if (!closeAwaitingWorker(nullptr, kCrowd) && !closeForRoom(admission_.toClose(delivered)) &&
            closeDownloads(taken() + kRoomAtOnce - limits_.files) == 0) {
            break;
        }
    }
}

std::size_t RequestGate::Watcher::closeDownloads(std::size_t files) {
    // None is looked at again until another download begins or is found to be a program's: only then may a share
    // come to hold more than a few, and each look goes over every connection.
    if (noDownloadsToClose_ == downloadsChanged_) return 0;
    std::vector<Admission::Download> downloads;
    for (const auto& [socket, connection] : connections_) {
        if (connection.phase == Phase::Sending && connection.sendsFile) {
            downloads.push_back({.id = socket,
                                 .client = connection.holder,
                                 .address = connection.address,
                                 .waiting = connection.waiting});
        }
    }
    const std::vector<int> closing = Admission::downloadsToClose(std::move(downloads), files);
    if (closing.empty() && files > 0) noDownloadsToClose_ = downloadsChanged_;
    for (const int socket : closing) drop(connections_.at(socket));
    return closing.size();
}

void RequestGate::Watcher::letGoOfTheGone() {
    // Once a round and a while at most: the whole requests that wait are asked of in one call to the system, so that
    // those whose clients have gone free their files before any that holds a place is closed, however far behind
    // their events the watcher is on a busy machine.
    const auto now = Clock::now();
    if (lookedForTheGone_ == round_ || now < lookedForTheGoneAt_ + kLookForTheGone) return;
    lookedForTheGone_ = round_;
    lookedForTheGoneAt_ = now;
    std::vector<pollfd> polled;
    for (const auto& [socket, connection] : connections_) {
        if (connection.phase == Phase::Serving && !connection.gone)
            polled.push_back({.fd = socket, .events = POLLRDHUP});
    }
    if (polled.empty() || poll(polled.data(), polled.size(), 0) <= 0) return;
    std::vector<int> hungUp;
    for (const pollfd& each : polled) {
        if ((each.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) hungUp.push_back(each.fd);
    }
    gone(hungUp);
}

bool RequestGate::Watcher::stillDelivering(int socket) {
    // What it has sent stays unread until its turn: on a busy machine hundreds may be, and each look is a call to the
    // system, made again after every turn while a newcomer waits.
    if (delivering_.contains(socket)) return true;
    if (!delivering(socket)) return false;
    delivering_.insert(socket);
    return true;
}

bool RequestGate::Watcher::delivering(int socket) const {
    const auto found = connections_.find(socket);
    if (found == connections_.end() || found->second.phase != Phase::Reading) return false;
    int unread = 0;
    return ioctl(socket, FIONREAD, &unread) == 0 && unread > 0;
}

bool RequestGate::Watcher::closeAwaitingWorker(const std::string* address, std::ptrdiff_t fewest) {
    Arrival refused;
    {
        const std::scoped_lock lock(gate_.mutex_);
        const auto ofAddress = [address](const Arrival& arrival) {
            return address == nullptr || arrival.address == *address;
        };
        // The crowd pays for its own crowding: whoever has most waiting, in either line, loses one of them. Commands
        // without a name are strangers, a newcomer's first requests among them, whom only their program tells apart,
        // and not always: they are cheap and sent whole, so they wait for a worker past every bound, within the
        // files, and are never closed for room.
        const auto weighed = [](Lane lane, std::string_view client) { return lane == kPainting || !nameless(client); };
        std::map<std::string_view, std::ptrdiff_t> waiting;
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            for (const auto& [client, arrivals] : gate_.arrived_[lane]) {
                if (weighed(Lane(lane), client)) {
                    waiting[client] += std::ranges::count_if(arrivals | std::views::values, ofAddress);
                }
            }
        }
        const auto most = std::ranges::max_element(waiting, {}, &decltype(waiting)::value_type::second);
        if (most == waiting.end() || most->second < fewest) return false;
        const std::string client(most->first);
        Line* from = nullptr;
        Line::iterator chosen;
        if (nameless(client)) {
            // Strangers: any of them may go, so that no late one is always the one.
            std::ptrdiff_t left = std::uniform_int_distribution<std::ptrdiff_t>(0, most->second - 1)(strangers_);
            for (std::size_t lane = 0; lane < kLanes && from == nullptr; ++lane) {
                const auto found = gate_.arrived_[lane].find(client);
                if (found == gate_.arrived_[lane].end() || !weighed(Lane(lane), client)) continue;
                for (auto arrival = found->second.begin(); arrival != found->second.end() && from == nullptr;
                     ++arrival) {
                    if (ofAddress(arrival->second) && left-- == 0) {
                        from = &found->second;
                        chosen = arrival;
                    }
                }
            }
        } else {
            // A player's own crowd loses the one it would have waited longest for.
            for (auto& line : gate_.arrived_) {
                const auto found = line.find(client);
                if (found == line.end()) continue;
                const auto last = std::find_if(found->second.rbegin(), found->second.rend(),
                                               [&](const auto& entry) { return ofAddress(entry.second); });
                if (last != found->second.rend() && (from == nullptr || last->first > chosen->first)) {
                    from = &found->second;
                    chosen = std::next(last).base();
                }
            }
        }
        refused = std::move(chosen->second);
        from->erase(chosen);
        gate_.moved_.erase(refused.socket);
        for (auto& line : gate_.arrived_) {
            if (const auto found = line.find(client); found != line.end() && found->second.empty()) line.erase(found);
        }
    }
    gate_.held_ -= refused.held();
    return closeForRoom(std::optional<int>(refused.socket));
}

bool RequestGate::Watcher::closeForRoom(std::optional<int> socket) {
    if (!socket) return false;
    Connection& closed = connections_.at(*socket);
    // A client that took some of its reply since it was last asked reads it, and waits again instead.
    if (closed.phase == Phase::Sending && tookSome(closed)) {
        waitAgain(closed, Phase::Sending);
        return true;
    }
    if (closed.phase != Phase::Sending) {
        const std::string busy = refusalReply(kUnavailable);
        [[maybe_unused]] const auto sent = ::send(*socket, busy.data(), busy.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    drop(closed);
    return true;
}

void RequestGate::Watcher::read(Connection& connection) {
    delivering_.erase(connection.socket);
    const std::size_t before = connection.framing.held();
    const auto start = Clock::now();
    std::size_t taken = 0;
    bool keep = readFrom(connection, taken);
    connection.turned = connection.turned || taken > 0;
    // Only this thread writes it.
    if (taken > gate_.mostReadAtOnce_) gate_.mostReadAtOnce_ = taken;
    const auto now = Clock::now();
    if (taken >= kReadTurn) connection.behind = now;
    connection.reading += now - start;
    gate_.held_ += connection.framing.held() - before;
    gate_.noteWork(connection.framing.work() - connection.noted);
    connection.noted = connection.framing.work();
    const RequestFraming::State state = connection.framing.state();
    if (keep && state == RequestFraming::State::Refused) {
        return send(connection, refusalReply(connection.framing.status()), {});
    }
    // A client that has gone, or ended its sending, waits for no reply: what it asked is not carried out.
    if (keep && connection.ended) keep = false;
    // Past its deadline a request is given up, unless the gate is the one behind: a large one sent at once on a busy
    // machine is still being read, and its client has sent what the gate has not taken yet.
    if (keep && state == RequestFraming::State::Partial && now >= connection.due) {
        if (now - connection.behind < kStillComing || delivering(connection.socket)) {
            connection.due = now + kStillComing;
        } else {
            keep = false;
        }
    }
    if (!keep) return drop(connection);
    if (state == RequestFraming::State::Whole) return handToWorker(connection);
    if (connection.turned && connection.watched == fresh_) {
        // Had its turn and is not whole: it sends in pieces, and waits its turn among the others.
        unwatch(connection);
        watchFor(EPOLL_CTL_ADD, connection.socket, EPOLLIN | EPOLLRDHUP);
        admission_.set(connection.socket, Admission::Standing::InPieces);
    }
    if (connection.framing.expectsContinue() && !connection.continued) {
        connection.continued = true;
        ::send(connection.socket, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
    }
}

bool RequestGate::Watcher::readFrom(Connection& connection, std::size_t& taken) {
    std::array<char, kReadTurn> chunk{};
    const ssize_t got = recv(connection.socket, chunk.data(), chunk.size(), 0);
    if (got > 0) {
        taken += static_cast<std::size_t>(got);
        const RequestFraming::State state =
            connection.framing.take(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
        return state != RequestFraming::State::Whole || passOver(connection, taken);
    }
    connection.ended = got == 0;
    return got == 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

bool RequestGate::Watcher::passOver(Connection& connection, std::size_t& taken) {
    // What came behind a whole request is not read, but a piece of it is taken off the socket unlooked at, so that
    // closing it after the reply does not reset the connection under the reply; and so its client is seen to have
    // ended its sending. The game sends nothing behind a request: a client that sends more than a piece loses only
    // its own reply.
    std::array<char, kReadTurn> chunk{};
    const ssize_t got = recv(connection.socket, chunk.data(), chunk.size(), MSG_TRUNC | MSG_DONTWAIT);
    if (got > 0) {
        taken += static_cast<std::size_t>(got);
        return true;
    }
    connection.ended = got == 0;
    return got == 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

void RequestGate::Watcher::keepWithinHeldBytes() {
    // A crowd of large or slow requests costs them, and never a small one.
    while (gate_.held_ > limits_.heldBytes) {
        Connection* largest = nullptr;
        for (auto& [socket, connection] : connections_) {
            const bool reading = connection.phase == Phase::Reading;
            if (reading && (largest == nullptr || connection.framing.held() > largest->framing.held())) {
                largest = &connection;
            }
        }
        if (largest == nullptr || largest->framing.held() == 0) break;
        send(*largest, refusalReply(kUnavailable), {});
    }
}

void RequestGate::Watcher::keepWithinReplyBytes() {
    // A client that takes its reply holds it for a moment; one that does not is the one that waits longest.
    while (gate_.replies_ > limits_.replyBytes) {
        Connection* longest = nullptr;
        for (auto& [socket, connection] : connections_) {
            if (!connection.reply.empty() && (longest == nullptr || connection.waiting < longest->waiting)) {
                longest = &connection;
            }
        }
        if (longest == nullptr) break;
        drop(*longest);
    }
}

void RequestGate::Watcher::handToWorker(Connection& connection) {
    // It counts until its worker is done with it.
    unwatch(connection);
    waitAgain(connection, Phase::Serving);
    Arrival arrival{.socket = connection.socket,
                    .received = connection.framing.takeKept(),
                    .session = connection.framing.session(),
                    .address = connection.address};
    if (connection.framing.chunked()) arrival.chunks = connection.framing.takeJoined();
    // Only a GET's reply sends a file: a command keeps no room for one.
    if (!arrival.received.starts_with("GET ")) gate_.replied(connection.socket);
    gate_.placeInLine(arrival);
    connection.client = arrival.client;
    connection.holder = arrival.client;
    // Watched while it waits, so that a client that goes frees its place and its request at once.
    watchFor(EPOLL_CTL_ADD, connection.socket, EPOLLRDHUP);
    // What its request took of this thread is its client's, as what its worker takes is.
    gate_.turns_.charge(arrival.client, connection.reading);
    const int socket = arrival.socket;
    const bool nameless = arrival.client.starts_with("address ");
    bool behind = false;
    std::uint64_t number = 0;
    {
        const std::scoped_lock lock(gate_.mutex_);
        number = arrival.number = gate_.arrivals_++;
        connection.number = number;
        arrival.placedAfter = gate_.taken_[kCommands];
        arrival.namelessPlacedAfter = gate_.namelessTaken_[kCommands];
        // Every worker is busy while any request waits.
        behind = !gate_.arrived_[kCommands].empty();
        gate_.arrived_[kCommands][arrival.client].emplace(number, std::move(arrival));
        gate_.ready_[kCommands].notify_one();
    }
    // Behind others, a request without a name waits as its program's, once that is found, not as its address's.
    if (nameless && behind) gate_.programs_.ask(socket, number);
}

void RequestGate::Watcher::answer(Arrival& arrival) {
    Connection& connection = connections_.at(arrival.socket);
    if (arrival.reply.empty() || connection.gone) return drop(connection);
    send(connection, std::move(arrival.reply), std::move(arrival.file));
}

void RequestGate::Watcher::send(Connection& connection, std::string reply, SentFile file) {
    gate_.replied(connection.socket);
    unwatch(connection);
    forget(connection);
    waitAgain(connection, Phase::Sending);
    gate_.replies_ += reply.size();
    connection.reply = std::move(reply);
    connection.file = std::move(file);
    if (connection.file.left() > 0 && !connection.sendsFile) {
        connection.sendsFile = true;
        ++downloadsChanged_;
        // A download's file is the gate's as its socket is: the server's own process counts without either.
        gate_.programs_.own(connection.file.fd(), true);
        // What it holds comes out of its program's share, once that is found.
        if (nameless(connection.holder)) gate_.programs_.ask(connection.socket, connection.number);
    }
    connection.due = Clock::now() + limits_.writeIdle;
    if (!sendTo(connection)) return drop(connection);
    tookSome(connection);
    watchFor(EPOLL_CTL_ADD, connection.socket, EPOLLOUT);
    deadlines_.emplace(connection.due, connection.socket);
}

void RequestGate::Watcher::sendMore(Connection& connection) {
    const std::size_t before = connection.sent;
    const std::size_t fileBefore = connection.file.left();
    if (!sendTo(connection)) return drop(connection);
    tookSome(connection);
    if (connection.sent != before || connection.file.left() != fileBefore) waitAgain(connection, Phase::Sending);
}

bool RequestGate::Watcher::tookSome(Connection& connection) const {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (getsockopt(connection.socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return false;
    const std::uint64_t taken = info.tcpi_bytes_acked + info.tcpi_snd_wnd;
    const bool took = taken > connection.taken;
    connection.taken = taken;
    return took;
}

bool RequestGate::Watcher::sendTo(Connection& sending) {
    while (sending.sent < sending.reply.size()) {
        const ssize_t put = ::send(sending.socket, sending.reply.data() + sending.sent,
                                   sending.reply.size() - sending.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        sending.sent += static_cast<std::size_t>(put);
        sending.due = Clock::now() + limits_.writeIdle;
    }
    // What the client has taken is held no longer.
    if (!sending.reply.empty()) {
        gate_.replies_ -= sending.reply.size();
        sending.reply = {};
        sending.sent = 0;
    }
    // One piece per wake, so that every download moves on in turn.
    if (sending.file.left() > 0) {
        const long put = sending.file.sendTo(sending.socket, kFilePiece);
        if (put < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        // A file that ends before its length has shrunk since; the client sees the reply cut short.
        if (put == 0) return false;
        sending.due = Clock::now() + limits_.writeIdle;
        return sending.file.left() > 0;
    }
    return false;
}

void RequestGate::Watcher::passDeadlines() {
    // A deadline that has moved on since it was noted is noted again at its new time.
    const auto now = Clock::now();
    while (!deadlines_.empty() && deadlines_.top().first <= now) {
        const int socket = deadlines_.top().second;
        deadlines_.pop();
        const auto found = connections_.find(socket);
        if (found == connections_.end() || found->second.phase == Phase::Serving) continue;
        Connection& connection = found->second;
        if (connection.due > now) {
            deadlines_.emplace(connection.due, socket);
        } else if (connection.phase == Phase::Reading) {
            // Its last turn: what came last may hold the request's end; otherwise it is given up, unless the gate is
            // behind it.
            read(connection);
            const auto still = connections_.find(socket);
            if (still != connections_.end() && still->second.phase == Phase::Reading && still->second.due > now) {
                deadlines_.emplace(still->second.due, socket);
            }
        } else if (tookSome(connection)) {
            waitAgain(connection, Phase::Sending);
            connection.due = now + limits_.writeIdle;
            deadlines_.emplace(connection.due, socket);
        } else {
            drop(connection);
        }
    }
}

bool RequestGate::Watcher::drained(bool workersDone) {
    std::vector<int> unread;
    for (const auto& [socket, connection] : connections_) {
        if (connection.phase == Phase::Reading) unread.push_back(socket);
    }
    for (const int socket : unread) drop(connections_.at(socket));
    const bool serving =
        std::ranges::any_of(connections_, [](const auto& entry) { return entry.second.phase == Phase::Serving; });
    return (workersDone && !serving && connections_.empty()) || Clock::now() >= drainEnds_;
}

void RequestGate::Watcher::finish() {
    // What a worker still holds past the drain is closed by the worker.
    for (const auto& [socket, connection] : connections_) {
        if (connection.phase != Phase::Serving) gate_.release(socket);
    }
    std::vector<Arrival> answered;
    {
        const std::scoped_lock lock(gate_.mutex_);
        gate_.watching_ = false;
        answered.swap(gate_.answered_);
    }
    for (const Arrival& arrival : answered) gate_.release(arrival.socket);
}

void RequestGate::Watcher::waitAgain(Connection& connection, Phase phase) {
    serving_ += static_cast<std::size_t>(phase == Phase::Serving) -
                static_cast<std::size_t>(connection.phase == Phase::Serving);
    connection.phase = phase;
    connection.waiting = Clock::now();
    if (phase == Phase::Serving) admission_.set(connection.socket, Admission::Standing::Served);
    if (phase == Phase::Sending) admission_.set(connection.socket, Admission::Standing::Replying);
}

void RequestGate::Watcher::forget(Connection& connection) {
    if (connection.phase == Phase::Reading) gate_.held_ -= connection.framing.held();
    connection.framing = RequestFraming(limits_.largestBody);
    connection.noted = {};
}

void RequestGate::Watcher::drop(Connection& connection) {
    delivering_.erase(connection.socket);
    if (connection.phase == Phase::Serving) --serving_;
    forget(connection);
    if (connection.sendsFile) gate_.programs_.own(connection.file.fd(), false);
    gate_.replies_ -= connection.reply.size();
    admission_.leave(connection.socket);
    // Watched no longer, so that no event of it wakes the watcher until it is closed.
    unwatch(connection);
    gate_.releaseLater(connection.socket);
    connections_.erase(connection.socket);
}

void RequestGate::Watcher::watchFor(int op, int socket, std::uint32_t wanted, int in) {
    const auto found = connections_.find(socket);
    const std::uint64_t serial = found == connections_.end() ? 0 : found->second.serial;
    epoll_event event{.events = wanted, .data = {.u64 = serial << 32U | static_cast<std::uint32_t>(socket)}};
    epoll_ctl(in < 0 ? events_ : in, op, socket, &event);
    if (found != connections_.end()) found->second.watched = op == EPOLL_CTL_DEL ? -1 : (in < 0 ? events_ : in);
}

void RequestGate::Watcher::unwatch(Connection& connection) const {
    if (connection.watched < 0) return;
    epoll_event event{};
    epoll_ctl(connection.watched, EPOLL_CTL_DEL, connection.socket, &event);
    connection.watched = -1;
}

void RequestGate::watch() {
    Watcher(*this).run();
}

} // namespace grelo::server
