#include "localserver/door/request_gate.h"

#include "localserver/door/admission.h"
#include "localserver/door/gate_watcher.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace grelo::server {
namespace {

using Clock = std::chrono::steady_clock;

/// The connections accepted that the watcher has not taken yet, at most.
constexpr std::size_t kAheadOfTheWatcher = 1024;
/// Past this many let go and not yet closed, the accepting thread closes them as well.
constexpr std::size_t kUnclosedAhead = 256;
/// Taken from the system's queue before any of them is looked at.
constexpr std::size_t kTakenAtOnce = 64;

/// Whether the peer has closed the connection, or ended its sending: either way nobody waits for the reply.
bool hungUp(int socket) {
    // The end of its sending is told whatever it sent before, unread or not: one question to the system.
    pollfd polled{.fd = socket, .events = POLLRDHUP};
    return poll(&polled, 1, 0) > 0 && (polled.revents & (POLLHUP | POLLERR | POLLRDHUP)) != 0;
}

} // namespace

void nameThisThread(const char* name) {
    // Shown by the system's tools, so that a look at a busy server tells its threads apart.
    pthread_setname_np(pthread_self(), name);
}

std::string peerAddress(int socket) {
    sockaddr_in6 peer{};
    socklen_t length = sizeof peer;
    if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || length > sizeof peer) return {};
    return addressOf(peer);
}

std::string addressOf(const sockaddr_in6& given) {
    sockaddr_storage peer{};
    std::memcpy(&peer, &given, sizeof given);
    std::array<char, INET6_ADDRSTRLEN> text{};
    const void* address = nullptr;
    if (peer.ss_family == AF_INET) {
        const in_addr& ip = reinterpret_cast<const sockaddr_in&>(peer).sin_addr;
        if ((ntohl(ip.s_addr) >> 24) == IN_LOOPBACKNET) return "127.0.0.1";
        address = &ip;
    }
    if (peer.ss_family == AF_INET6) address = &reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
    if (address == nullptr || inet_ntop(peer.ss_family, address, text.data(), text.size()) == nullptr) return {};
    return text.data();
}

SentFile& SentFile::operator=(SentFile&& other) noexcept {
    std::swap(fd_, other.fd_);
    std::swap(offset_, other.offset_);
    std::swap(left_, other.left_);
    std::swap(counted_, other.counted_);
    return *this;
}

SentFile::~SentFile() {
    if (fd_ >= 0) close(fd_);
    if (counted_ != nullptr) --*counted_;
}

void SentFile::countIn(std::atomic<std::size_t>& files) {
    if (fd_ < 0 || counted_ != nullptr) return;
    counted_ = &files;
    ++files;
}

long SentFile::sendTo(int socket, std::size_t most) {
    off_t offset = offset_;
    const ssize_t put = sendfile(socket, fd_, &offset, std::min(most, left_));
    if (put > 0) {
        offset_ = offset;
        left_ -= static_cast<std::size_t>(put);
    }
    return put;
}

RequestGate::RequestGate(const Limits& limits, Serve serve, Holder holder, Turns& turns)
    : limits_(limits),
      serve_(std::move(serve)),
      holder_(std::move(holder)),
      turns_(turns),
      programs_([this](const std::vector<LocalPrograms::Program>& found) { cameFrom(found); }) {
    rlimit files{};
    constexpr std::size_t kMostNumbers = 1 << 20;
    numbers_ = getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY
                   ? kMostNumbers
                   : std::min<std::size_t>(files.rlim_cur, kMostNumbers);
    mayOpenOf_ = std::make_unique<std::atomic<bool>[]>(numbers_);
    for (int& wakeUp : wakeUp_) {
        wakeUp = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (wakeUp < 0) throw std::runtime_error("Cannot make the server's wake-up event.");
    }
    for (std::size_t which = 0; which < kWatchers; ++which) {
        watchers_[which] = std::make_unique<Watcher>(*this, Watch(which));
    }
    closer_ = std::thread([this] {
        nameThisThread("door-closer");
        closeReleased();
    });
    for (std::size_t which = 0; which < kWatchers; ++which) {
        watcherThreads_[which] = std::thread([this, which] {
            nameThisThread(which == kDoor ? "door-watcher" : "door-keeper");
            watch(Watch(which));
        });
    }
    workers_.emplace_back([this] {
        nameThisThread("door-worker");
        work(kCommands, true);
    });
    for (std::size_t i = 0; i < limits_.workers; ++i) {
        workers_.emplace_back([this] {
            nameThisThread("door-worker");
            work(kCommands);
        });
    }
    for (std::size_t i = 0; i < limits_.painters; ++i) {
        workers_.emplace_back([this] {
            nameThisThread("door-painter");
            work(kPainting);
        });
    }
}

RequestGate::~RequestGate() {
    stop();
    watchers_ = {};
    for (const int wakeUp : wakeUp_) close(wakeUp);
}

void RequestGate::admit(int socket) {
    std::vector<Accepted> taken{{.socket = socket}};
    admitAll(taken);
}

void RequestGate::admitAll(std::vector<Accepted>& taken) {
    // A client that has gone while it waited in the system's queue is let go at once, as the watcher would let it go,
    // and costs the watcher nothing: beside clients that come and go, most of those taken from a full queue have. One
    // question to the system for all taken at once.
    std::vector<pollfd> polled;
    polled.reserve(taken.size());
    for (const Accepted& each : taken) polled.push_back({.fd = each.socket, .events = POLLRDHUP});
    if (poll(polled.data(), polled.size(), 0) < 0) {
        for (pollfd& each : polled) each.revents = 0;
    }
    for (const pollfd& each : polled) {
        if ((each.revents & (POLLHUP | POLLERR | POLLRDHUP)) != 0) {
            ++open_;
            releaseLater(each.fd);
        }
    }
    for (std::size_t i = 0; i < taken.size(); ++i) {
        if ((polled[i].revents & (POLLHUP | POLLERR | POLLRDHUP)) == 0) admitLive(std::move(taken[i]));
    }
}

void RequestGate::admitLive(Accepted&& taken) {
    const int socket = taken.socket;
    // On a busy machine the closing thread may get too little of a core to keep up with clients that come and go, and
    // those let go hold their files meanwhile, as sockets of clients that have gone: past a few hundred, this thread
    // closes them too before it takes another, so that they go as fast as others come.
    while (unclosed_ > kUnclosedAhead && closeSome()) {
    }
    programs_.own(socket, true);
    programs_.admitted(socket);
    // The watcher makes room for a newcomer by closing one that only holds a place. Once the files are all held, the
    // newcomer and those behind it in the system's queue wait for it: room always comes by the end of the earliest
    // grace, which a timer keeps, so that no newcomer is turned away.
    for (;;) {
        const bool stopping = stopped();
        {
            // Under the lock that the keeper closes a kept one under, so that none goes for a newcomer that has found
            // its room meanwhile, whose own files would fill the door again as if it still waited.
            const std::scoped_lock lock(roomMutex_);
            if (filesTaken() < limits_.files || stopping) {
                roomWanted_ = false;
                ++open_;
                break;
            }
            roomWanted_ = true;
        }
        wake();
        letGoOfTheGone();
        // Those let go are the room it waits for.
        if (closeSome()) continue;
        std::unique_lock lock(mutex_);
        // Polled as well as woken: `release` lowers the count without the lock, which others hold as they call it.
        room_.wait_for(lock, std::chrono::milliseconds(5));
    }
    if (socket >= 0 && static_cast<std::size_t>(socket) < numbers_) {
        ++mayOpen_;
        mayOpenOf_[socket] = true;
    }
    waitForTheWatcher();
    {
        const std::scoped_lock lock(mutex_);
        if (stopping_) {
            release(socket);
            return;
        }
        admitted_.push_back(std::move(taken));
    }
    // Woken once for all admitted until it takes them, since it clears this before it does.
    if (!newcomers_.exchange(true)) wake();
}

void RequestGate::listen(int listener, std::size_t threads) {
    listener_ = listener;
    sockaddr_in6 own{};
    socklen_t length = sizeof own;
    if (getsockname(listener, reinterpret_cast<sockaddr*>(&own), &length) == 0 && length <= sizeof own) {
        // Only an end of one address is every connection's: one bound to any address has each connection's own.
        const bool wildcard = own.sin6_family == AF_INET
                                  ? reinterpret_cast<const sockaddr_in&>(own).sin_addr.s_addr == htonl(INADDR_ANY)
                                  : IN6_IS_ADDR_UNSPECIFIED(&own.sin6_addr);
        if (!wildcard) listening_ = own;
    }
    stopAccepting_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (stopAccepting_ < 0) throw std::runtime_error("Cannot make the server's stop of accepting.");
    accepting_ = true;
    for (std::size_t i = 0; i < threads; ++i) {
        accepters_.emplace_back([this] {
            nameThisThread("door-accepter");
            acceptFrom();
        });
    }
}

void RequestGate::acceptFrom() {
    // A flood that connects faster than one thread takes its connections keeps the system's queue full, and every
    // fresh connection behind it, a player's next command too, waits there, or for a second when the system drops
    // its first packet: so the connections are taken at the system's one call each, on more threads than one.
    // What was taken is looked at only once the queue is empty, or a batch is: each look, and the closing of those
    // whose clients have gone, costs more than the taking, and on a machine that gives this thread a sliver of a core
    // a newcomer behind a full queue would wait for all of it as well.
    std::array<pollfd, 2> waiting{pollfd{.fd = listener_, .events = POLLIN},
                                  pollfd{.fd = stopAccepting_, .events = POLLIN}};
    std::vector<Accepted> taken;
    taken.reserve(kTakenAtOnce);
    while (accepting_) {
        taken.clear();
        int error = 0;
        // No more than the door has room for, but one, which waits for room as it always has: the process's files past
        // the door's are the game's.
        const std::size_t held = filesTaken();
        const std::size_t most =
            std::clamp<std::size_t>(held < limits_.files ? limits_.files - held : 0, 1, kTakenAtOnce);
        while (taken.size() < most) {
            // Its peer's end as the system tells it here, so that neither the watcher nor the finder asks again.
            LocalPrograms::Ends ends;
            socklen_t length = sizeof ends.peer;
            const int socket =
                accept4(listener_, reinterpret_cast<sockaddr*>(&ends.peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (socket < 0) {
                error = errno;
                break;
            }
            Accepted& one = taken.emplace_back(Accepted{.socket = socket});
            if (listening_ && length <= sizeof ends.peer) {
                ends.local = *listening_;
                one.ends = ends;
            }
        }
        if (!taken.empty()) {
            admitAll(taken);
            continue;
        }
        switch (error) {
        case EAGAIN: poll(waiting.data(), waiting.size(), -1); break;
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            // The process holds all the files it may, which the door's bound leaves room for; the system's queue
            // keeps the newcomer meanwhile.
            poll(&waiting[1], 1, 1);
            break;
        case EBADF:
        case EINVAL:
        case ENOTSOCK: return;
        default:
            // A client that went while queued, or a signal.
            break;
        }
    }
}

void RequestGate::waitForTheWatcher() {
    // On a busy machine the watcher may get a sliver of a core, and each connection it is handed costs it turns, and
    // a file meanwhile, however soon its client hangs up: a few ahead of it, the rest wait in the system's queue, which
    // holds none of the door's files, until it has taken those. Those whose clients have gone meanwhile are let go.
    std::unique_lock lock(mutex_);
    while (admitted_.size() >= kAheadOfTheWatcher && !stopping_) {
        lock.unlock();
        letGoOfTheGone();
        while (unclosed_ > kUnclosedAhead && closeSome()) {
        }
        wake();
        lock.lock();
        room_.wait_for(lock, std::chrono::milliseconds(5),
                       [this] { return admitted_.size() < kAheadOfTheWatcher || stopping_; });
    }
}

void RequestGate::letGoOfTheGone() {
    // Those whose clients have gone before the watcher first looks at them are let go here, at once, rather than held
    // as files until it does. What they sent is not done.
    std::vector<Accepted> waiting;
    {
        const std::scoped_lock lock(mutex_);
        waiting.swap(admitted_);
    }
    std::vector<pollfd> polled;
    polled.reserve(waiting.size());
    for (const Accepted& each : waiting) polled.push_back({.fd = each.socket, .events = POLLRDHUP});
    if (!polled.empty() && poll(polled.data(), polled.size(), 0) < 0) {
        for (pollfd& each : polled) each.revents = 0;
    }
    std::vector<Accepted> kept;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        if ((polled[i].revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) {
            release(waiting[i].socket);
        } else {
            kept.push_back(std::move(waiting[i]));
        }
    }
    const std::scoped_lock lock(mutex_);
    if (stopping_) {
        for (const Accepted& each : kept) release(each.socket);
        return;
    }
    admitted_.insert(admitted_.begin(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
}

void RequestGate::wake(Watch which) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wakeUp_[which], &one, sizeof one);
}

bool RequestGate::keepFor(const std::string& client) {
    const std::scoped_lock lock(keptMutex_);
    std::size_t& kept = keptOf_[client];
    if (kept >= kKeptOfAClient) return false;
    ++kept;
    return true;
}

void RequestGate::letGoOfKept(const std::string& client) {
    const std::scoped_lock lock(keptMutex_);
    if (const auto of = keptOf_.find(client); of != keptOf_.end() && --of->second == 0) keptOf_.erase(of);
}

void RequestGate::replied(int socket) {
    if (socket >= 0 && static_cast<std::size_t>(socket) < numbers_ && mayOpenOf_[socket].exchange(false)) --mayOpen_;
}

void RequestGate::mayOpenAgain(int socket) {
    if (socket >= 0 && static_cast<std::size_t>(socket) < numbers_ && !mayOpenOf_[socket].exchange(true)) ++mayOpen_;
}

void RequestGate::release(int socket) {
    replied(socket);
    programs_.own(socket, false);
    close(socket);
    --open_;
    room_.notify_one();
}

void RequestGate::releaseLater(int socket) {
    replied(socket);
    ++unclosed_;
    {
        const std::scoped_lock lock(closingMutex_);
        toClose_.push_back(socket);
    }
    closing_.notify_one();
}

void RequestGate::closeReleased() {
    for (;;) {
        {
            std::unique_lock lock(closingMutex_);
            closing_.wait(lock, [this] { return closerStopping_ || !toClose_.empty(); });
            if (toClose_.empty()) return;
        }
        closeSome();
    }
}

bool RequestGate::closeSome() {
    // A few at a time, so that the accepting thread may take its share of the rest.
    constexpr std::size_t kAtOnce = 64;
    std::vector<int> closing;
    {
        const std::scoped_lock lock(closingMutex_);
        const std::size_t taken = std::min(kAtOnce, toClose_.size());
        closing.assign(toClose_.end() - static_cast<std::ptrdiff_t>(taken), toClose_.end());
        toClose_.resize(toClose_.size() - taken);
    }
    // Counted open until closed, so that the door's files are what the process holds.
    for (const int socket : closing) {
        programs_.own(socket, false);
        close(socket);
        --open_;
        --unclosed_;
    }
    if (!closing.empty()) room_.notify_all();
    return !closing.empty();
}

bool RequestGate::stopped() {
    const std::scoped_lock lock(mutex_);
    return stopping_;
}

void RequestGate::stop() {
    accepting_ = false;
    {
        const std::scoped_lock lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        // What no worker has begun is dropped; its client may ask again of the next server.
        for (auto& lane : arrived_) {
            for (auto& [client, arrivals] : lane) {
                for (auto& [number, arrival] : arrivals) answered_[arrival.watcher].push_back(std::move(arrival));
            }
            lane.clear();
        }
        moved_.clear();
    }
    for (std::condition_variable& ready : ready_) ready.notify_all();
    namedReady_.notify_all();
    room_.notify_all();
    wake(kDoor);
    wake(kKeeper);
    // Before the closing thread ends: what they accept meanwhile is let go through it. Those still queued are reset
    // with the listener's close.
    if (stopAccepting_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(stopAccepting_, &one, sizeof one);
    }
    for (std::thread& accepter : accepters_) accepter.join();
    accepters_.clear();
    if (listener_ >= 0) close(std::exchange(listener_, -1));
    if (stopAccepting_ >= 0) close(std::exchange(stopAccepting_, -1));
    for (std::thread& worker : workers_) worker.join();
    {
        const std::scoped_lock lock(mutex_);
        workersDone_ = true;
    }
    wake(kDoor);
    wake(kKeeper);
    for (std::thread& watcher : watcherThreads_) watcher.join();
    {
        const std::scoped_lock lock(closingMutex_);
        closerStopping_ = true;
    }
    closing_.notify_one();
    closer_.join();
}

void RequestGate::placeInLine(Arrival& arrival) const {
    // Only the server's own word places a request: a session it issued and still holds stands as its player,
    // anything else as the address it comes from.
    const std::string holder = holder_(arrival.session);
    if (!holder.empty() && !nameless(holder)) {
        arrival.client = holder;
    } else if (auto game = programs_.gameOf(arrival.socket)) {
        // The game in this process is its program at once, as the finder would find it only later: its newcomer's
        // device session too, which stands as the address.
        arrival.client = std::move(*game);
    } else {
        arrival.client = holder.empty() ? "address " + arrival.address : holder;
    }
    turns_.enter(arrival.client, "address " + arrival.address);
}

bool RequestGate::nameless(std::string_view client) {
    return Admission::shareOf(client) == Admission::kNameless;
}

void RequestGate::cameFrom(const std::vector<LocalPrograms::Program>& found) {
    const std::scoped_lock lock(mutex_);
    downloadsFound_.insert(downloadsFound_.end(), found.begin(), found.end());
    // A program new to the server that comes to wait stands level with the lowest of those already waiting, as they
    // stand before it comes.
    std::vector<std::string> waiting;
    for (const auto& line : arrived_) {
        for (const auto& entry : line) {
            if (entry.first.starts_with(LocalPrograms::kNamed)) waiting.push_back(entry.first);
        }
    }
    std::ranges::sort(waiting);
    waiting.erase(std::ranges::unique(waiting).begin(), waiting.end());
    // Each is found by its number in its address's line, under the lock the workers and the watcher wait for:
    // beside a flood thousands wait there.
    for (auto& line : arrived_) {
        std::map<std::string, Line> moving;
        for (auto client = line.begin(); client != line.end();) {
            if (!client->first.starts_with("address ")) {
                ++client;
                continue;
            }
            Line& arrivals = client->second;
            for (const LocalPrograms::Program& program : found) {
                const auto waiting = arrivals.find(program.ticket);
                if (waiting == arrivals.end() || waiting->second.socket != program.socket) continue;
                waiting->second.client = program.name;
                moved_[program.socket] = program.name;
                moving[program.name].insert(arrivals.extract(waiting));
            }
            client = arrivals.empty() ? line.erase(client) : std::next(client);
        }
        // Each line stays in order of arrival, by number.
        for (auto& [name, arrivals] : moving) {
            if (!std::ranges::binary_search(waiting, name)) turns_.enterBeside(name, waiting);
            line[name].merge(arrivals);
        }
    }
}

bool RequestGate::namedWaiting() const {
    return std::ranges::any_of(arrived_[kCommands], [](const auto& entry) { return !nameless(entry.first); });
}

Arrival RequestGate::takeNext(Lane lane, bool namedOnly) {
    // A handful of clients wait at most times; each is looked at once, and its earliest request taken.
    auto& arrived = arrived_[lane];
    std::vector<Admission::Front> fronts;
    std::vector<decltype(arrived.begin())> lines;
    std::vector<std::string_view> clients;
    for (auto entry = arrived.begin(); entry != arrived.end(); ++entry) {
        if (namedOnly && nameless(entry->first)) continue;
        const Arrival& first = entry->second.begin()->second;
        fronts.push_back({.client = entry->first,
                          .place = {{}, entry->second.begin()->first},
                          .namelessFirstAfter = std::max(first.namelessPlacedAfter, first.namelessFirstAfter),
                          .namelessPassed = first.namelessPassed});
        lines.push_back(entry);
        clients.push_back(entry->first);
    }
    const auto places = turns_.places(clients, Clock::now());
    for (std::size_t i = 0; i < fronts.size(); ++i) fronts[i].place.first = places[i];
    const std::size_t chosen = Admission::next(fronts, namelessTurns_[lane], namelessTaken_[lane]);
    const auto next = lines[chosen];
    if (nameless(fronts[chosen].client)) {
        for (std::size_t i = 0; i < fronts.size(); ++i) {
            if (nameless(fronts[i].client) && Admission::firstBefore(fronts[i], fronts[chosen])) {
                ++lines[i]->second.begin()->second.namelessPassed;
            }
        }
    }
    Arrival arrival = std::move(next->second.begin()->second);
    next->second.erase(next->second.begin());
    moved_.erase(arrival.socket);
    // Its program matters no more to its place; a download's is asked of again as it is sent.
    programs_.settled(arrival.socket);
    arrival.ahead = taken_[lane]++ - arrival.placedAfter;
    if (nameless(arrival.client)) namelessTurns_[lane].took(arrival.client, namelessTaken_[lane]++);
    if (next->second.empty()) {
        arrived.erase(next);
    } else {
        next->second.begin()->second.namelessFirstAfter = namelessTaken_[lane];
    }
    return arrival;
}

std::map<std::string, std::size_t> RequestGate::waiting() {
    std::map<std::string, std::size_t> waiting;
    const std::scoped_lock lock(mutex_);
    for (const auto& line : arrived_) {
        for (const auto& [client, arrivals] : line) waiting[client] += arrivals.size();
    }
    return waiting;
}

FramingWork RequestGate::framingWork() const {
    const std::scoped_lock lock(workMutex_);
    return framingWork_;
}

void RequestGate::noteWork(const FramingWork& work) {
    const std::scoped_lock lock(workMutex_);
    framingWork_ += work;
}

void RequestGate::joinFor(Arrival& arrival) {
    const std::size_t before = arrival.held();
    FramingWork work;
    joinChunks(arrival.received, *arrival.chunks, work);
    arrival.chunks.reset();
    held_ += arrival.held() - before;
    noteWork(work);
}

void RequestGate::work(Lane lane, bool namedOnly) {
    for (;;) {
        Arrival arrival;
        std::uint64_t taken = 0;
        {
            std::unique_lock lock(mutex_);
            if (namedOnly) {
                namedReady_.wait(lock, [this] { return stopping_ || namedWaiting(); });
            } else {
                ready_[lane].wait(lock, [this, lane] { return stopping_ || !arrived_[lane].empty(); });
            }
            if (stopping_) return;
            arrival = takeNext(lane, namedOnly);
            taken = taken_[lane];
        }
        // A client that has given up is not served: a purchase it no longer waits for is not made.
        if (!hungUp(arrival.socket)) {
            WorldLock::takeWaited();
            const auto start = Clock::now();
            if (arrival.chunks) joinFor(arrival);
            // Those who stand level at the world go in the order the line gave them to the workers.
            WorldLock::serving(lane == kCommands ? taken : 0);
            serve_(arrival);
            // A painter's wait for another painting the same look is this client's own, and is charged.
            turns_.charge(arrival.client, Clock::now() - start - WorldLock::takeWaited());
        }
        if (lane == kCommands && arrival.forPainter.has_value()) {
            arrival.reply.clear();
            arrival.file = {};
            const std::scoped_lock lock(mutex_);
            // Once stopping, it is dropped as any other not begun.
            if (!stopping_) {
                arrival.placedAfter = taken_[kPainting];
                arrival.namelessPlacedAfter = namelessTaken_[kPainting];
                arrival.namelessFirstAfter = 0;
                // The watcher knows a moved one by its address.
                if (arrival.client.starts_with(LocalPrograms::kNamed)) moved_[arrival.socket] = arrival.client;
                const std::uint64_t number = arrival.number;
                arrived_[kPainting][arrival.client].emplace(number, std::move(arrival));
                ready_[kPainting].notify_one();
                continue;
            }
        }
        held_ -= arrival.held();
        // What the system takes of the reply at once goes now: the socket stays open until the watcher has its
        // answer, and a client gone takes nothing.
        if (!arrival.reply.empty()) {
            const std::uint64_t whole = ++wholeReplies_;
            const ssize_t put =
                ::send(arrival.socket, arrival.reply.data(), arrival.reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (put > 0) arrival.sent = static_cast<std::size_t>(put);
            if (arrival.sent == arrival.reply.size() && arrival.file.left() == 0) arrival.wholeAt = whole;
        }
        // Its file is the door's from here, in the room kept for it: beside a flood of downloads the watcher may be
        // rounds behind the workers.
        arrival.file.countIn(files_);
        replied(arrival.socket);
        // Its watcher closes it, so that a socket's number is never taken again while it still knows of it; once a
        // stop's drain is over, the worker does.
        const auto watcher = Watch(arrival.watcher);
        bool handedOver = false;
        {
            const std::scoped_lock lock(mutex_);
            if (watching_[arrival.watcher]) {
                answered_[arrival.watcher].push_back(std::exchange(arrival, {}));
                handedOver = true;
            }
        }
        if (handedOver) {
            answers_[watcher] = true;
            wake(watcher);
        } else {
            release(arrival.socket);
        }
    }
}

} // namespace grelo::server
