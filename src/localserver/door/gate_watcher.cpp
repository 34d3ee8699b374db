#include "localserver/door/gate_watcher.h"

namespace grelo::server {

void RequestGate::Watcher::run() {
    std::vector<epoll_event> ready(1024);
    for (;;) {
        if (which_ == kDoor) gate_.places_ = admission_.places();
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
        for (const Accepted& taken : handed.admitted) accept(taken);
        for (const LocalPrograms::Program& program : handed.downloadsFound) {
            const auto found = connections_.find(program.socket);
            if (found != connections_.end() && found->second.number == program.ticket) {
                found->second.holder = program.name;
                noteDownload(found->second);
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
    // At a bound or past it, room comes when a grace or a reply's window ends, whether or not anything happens then:
    // at it, the next newcomer is owed a place that only the end makes.
    const bool roomMatters =
        gate_.roomWanted_ || admission_.size() >= std::min(limits_.connections, limits_.connectionsPerAddress);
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
    if (event.data.u64 == static_cast<std::uint64_t>(gate_.wakeUp_[which_])) {
        std::uint64_t wakes = 0;
        [[maybe_unused]] const auto got = ::read(gate_.wakeUp_[which_], &wakes, sizeof wakes);
        return false;
    }
    Connection* const connection = eventOf(event);
    if (connection == nullptr || event.events == 0) return false;
    if (connection->phase == Phase::Reading) {
        read(*connection);
        return true;
    }
    if (connection->phase == Phase::Sending) {
        if (connection->closing) {
            closeOnceTaken(*connection, true);
        } else {
            sendMore(*connection);
        }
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
            readHungUp(*connection);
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
                readHungUp(*connection);
            }
        }
    }
    gone(waiting);
}

void RequestGate::Watcher::readHungUp(Connection& connection) {
    // What came before the hang-up is read once, as any turn would: a request refused is still told so. One still not
    // whole then never will be once nothing more has come, and is let go at once: its hang-up is told only once, and
    // its next turn among thousands in pieces may be a round of the watcher away, seconds on a busy machine.
    const int socket = connection.socket;
    const std::uint32_t serial = connection.serial;
    read(connection);
    const auto still = connections_.find(socket);
    if (still == connections_.end() || still->second.serial != serial || still->second.phase != Phase::Reading) return;
    char peeked = 0;
    if (recv(socket, &peeked, 1, MSG_PEEK | MSG_DONTWAIT) == 0) drop(still->second);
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
    handed.answered.swap(gate_.answered_[which_]);
    if (which_ == kDoor) {
        // Cleared before they are taken, so that the next admitted wakes this thread again.
        gate_.newcomers_ = false;
        handed.admitted.swap(gate_.admitted_);
        gate_.room_.notify_all();
        handed.downloadsFound.swap(gate_.downloadsFound_);
    }
    return handed;
}

void RequestGate::Watcher::accept(const Accepted& taken) {
    const int socket = taken.socket;
    const std::string address = taken.ends ? addressOf(taken.ends->peer) : peerAddress(socket);
    const auto due = Clock::now() + limits_.deadline;
    Connection& connection = connections_
                                 .try_emplace(socket, Connection{.socket = socket,
                                                                 .serial = ++serials_,
                                                                 .address = address,
                                                                 .ends = taken.ends,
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
    if (which_ == kDoor && gate_.newcomers_.exchange(false)) {
        std::vector<Accepted> admitted;
        {
            const std::scoped_lock lock(gate_.mutex_);
            admitted.swap(gate_.admitted_);
        }
        gate_.room_.notify_all();
        for (const Accepted& taken : admitted) accept(taken);
        // As many are seen to go as come: on a busy machine newcomers may be all that one turn of the others leaves
        // room for, and each holds a file until its hang-up is seen.
        letGoOfTheHungUp();
        // Room is made as they come, before any reply is looked at: on a busy machine a worker may have served one
        // whole before this thread comes back to it, and the room it was owed would otherwise depend on which was
        // quicker.
        makeRoom();
    }
    // A reply is sent on as soon as its worker is done, not a round later: on a busy machine a round of thousands of
    // others' turns may take a second.
    if (gate_.answers_[which_].exchange(false)) {
        std::vector<Arrival> answered;
        {
            const std::scoped_lock lock(gate_.mutex_);
            answered.swap(gate_.answered_[which_]);
        }
        for (Arrival& arrival : answered) answer(arrival);
    }
    if (handedOver_.exchange(false)) settle();
    std::array<epoll_event, 64> ready{};
    const int count = epoll_wait(fresh_, ready.data(), static_cast<int>(ready.size()), 0);
    for (int i = 0; i < count; ++i) {
        Connection* const connection = eventOf(ready[i]);
        if (connection != nullptr && connection->phase == Phase::Reading) read(*connection);
    }
    makeRoom();
}

void RequestGate::Watcher::read(Connection& connection) {
    delivering_.erase(connection.socket);
    const std::size_t before = connection.framing.held();
    const auto start = Clock::now();
    std::size_t taken = 0;
    bool keep = readFrom(connection, taken);
    connection.turned = connection.turned || taken > 0;
    for (std::size_t most = gate_.mostReadAtOnce_;
         taken > most && !gate_.mostReadAtOnce_.compare_exchange_weak(most, taken);) {
    }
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
    // A kept connection's next request has its deadline from its first byte, as a newcomer's has from its arrival.
    if (keep && state == RequestFraming::State::Partial && before == 0 && connection.framing.held() > 0 &&
        admission_.standing(connection.socket) == Admission::Standing::Kept) {
        connection.due = now + limits_.deadline;
        deadlines_.emplace(connection.due, connection.socket);
    }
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
        // Had its turn and is not whole: it sends in pieces, and waits its turn among the others; a kept one holds
        // no place still.
        unwatch(connection);
        watchFor(EPOLL_CTL_ADD, connection.socket, EPOLLIN | EPOLLRDHUP);
        if (admission_.standing(connection.socket) != Admission::Standing::Kept) {
            admission_.set(connection.socket, Admission::Standing::InPieces);
        }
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
        connection.sentBehind = true;
        return true;
    }
    connection.ended = got == 0;
    return got == 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

void RequestGate::Watcher::keepWithinHeldBytes() {
    // A crowd of large or slow requests costs them, and never a small one. The keeper's are a few a player's or the
    // game's: past the bound they pay only once they hold half of it, and the door's for the rest.
    while (gate_.held_ > limits_.heldBytes) {
        Connection* largest = nullptr;
        std::size_t own = 0;
        for (auto& [socket, connection] : connections_) {
            if (connection.phase != Phase::Reading) continue;
            own += connection.framing.held();
            if (largest == nullptr || connection.framing.held() > largest->framing.held()) largest = &connection;
        }
        if (largest == nullptr || largest->framing.held() == 0 || (which_ == kKeeper && 2 * own <= limits_.heldBytes)) {
            break;
        }
        send(*largest, refusalReply(kUnavailable), {});
    }
}

void RequestGate::Watcher::keepWithinReplyBytes() {
    // A client that takes its reply holds it for a moment; one that does not is the one that waits longest. The
    // keeper's pay as their requests do.
    while (gate_.replies_ > limits_.replyBytes) {
        Connection* longest = nullptr;
        std::size_t own = 0;
        for (auto& [socket, connection] : connections_) {
            if (connection.reply.empty()) continue;
            own += connection.reply.size();
            if (longest == nullptr || connection.waiting < longest->waiting) longest = &connection;
        }
        if (longest == nullptr || (which_ == kKeeper && 2 * own <= limits_.replyBytes)) break;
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
    arrival.keep = keeps(connection, arrival);
    // Watched while it waits, so that a client that goes frees its place and its request at once.
    watchFor(EPOLL_CTL_ADD, connection.socket, EPOLLRDHUP);
    // What its request took of this thread is its client's, as what its worker takes is.
    gate_.turns_.charge(arrival.client, connection.reading);
    arrival.watcher = which_;
    const int socket = arrival.socket;
    const bool nameless = arrival.client.starts_with("address ");
    const bool named = !RequestGate::nameless(arrival.client);
    bool behind = false;
    std::uint64_t number = 0;
    {
        const std::scoped_lock lock(gate_.mutex_);
        // Once stopping, no worker takes it: it is dropped as those the stop found in line, not left there open.
        if (gate_.stopping_) {
            gate_.answered_[which_].push_back(std::move(arrival));
            gate_.answers_[which_] = true;
            return;
        }
        number = arrival.number = gate_.arrivals_++;
        connection.number = number;
        arrival.placedAfter = gate_.taken_[kCommands];
        arrival.namelessPlacedAfter = gate_.namelessTaken_[kCommands];
        // Every worker that takes any request is busy while one waits.
        behind = !gate_.arrived_[kCommands].empty();
        gate_.arrived_[kCommands][arrival.client].emplace(number, std::move(arrival));
        gate_.ready_[kCommands].notify_one();
        if (named) gate_.namedReady_.notify_one();
    }
    // Behind others, a request without a name waits as its program's, once that is found, not as its address's.
    if (nameless && behind) gate_.programs_.ask(socket, number, connection.ends);
}

bool RequestGate::Watcher::keeps(Connection& connection, const Arrival& arrival) {
    const auto letGo = [&] {
        if (connection.keptFor.empty()) return;
        gate_.letGoOfKept(connection.keptFor);
        connection.keptFor.clear();
    };
    const bool named = !nameless(arrival.client) || arrival.client == LocalPrograms::kGame;
    // Only HTTP/1.1 says a kept connection's end by its replies' lengths alone.
    const std::string_view line(arrival.received.data(),
                                std::min(arrival.received.find("\r\n"), arrival.received.size()));
    // A client that sent more behind its request had it passed over, so its next would come cut.
    if (!named || !line.ends_with(" HTTP/1.1") || !connection.framing.asksToKeep() || connection.framing.sentBehind() ||
        connection.sentBehind || connection.ended || ++connection.requests >= kKeptRequests) {
        letGo();
        return false;
    }
    if (connection.keptFor == arrival.client) return true;
    letGo();
    if (!gate_.keepFor(arrival.client)) return false;
    connection.keptFor = arrival.client;
    return true;
}

void RequestGate::Watcher::answer(Arrival& arrival) {
    Connection& connection = connections_.at(arrival.socket);
    if (arrival.reply.empty() || connection.gone) return drop(connection);
    connection.keep = arrival.keep;
    connection.keptSince = arrival.wholeAt;
    send(connection, std::move(arrival.reply), std::move(arrival.file), arrival.sent);
}

void RequestGate::Watcher::sent(Connection& connection) {
    const bool whole = connection.reply.empty() && connection.file.left() == 0;
    if (!whole) return drop(connection);
    if (!connection.keep || connection.ended) {
        // A socket closed with some of its reply still in the system's hands is the system's alone to finish, and one
        // short of memory resets it and drops what it holds: the client then loses a reply that was sent whole. So
        // the end is told at once, after the reply, and the socket is closed once the client has taken it all.
        if (!untaken(connection.socket, false)) return drop(connection);
        shutdown(connection.socket, SHUT_WR);
        connection.closing = true;
        // Its file is all with the system too, and no longer a download to close for room.
        if (connection.sendsFile) {
            gate_.programs_.own(connection.file.fd(), false);
            connection.sendsFile = false;
            connection.file = {};
            noteDownload(connection);
        }
        connection.givenUp = Clock::now() + limits_.writeIdle;
        connection.look = kFirstLookAtTheTaken;
        unwatch(connection);
        // A client that has ended its sending is told to have done so at every look; it is looked at in turns.
        if (!connection.ended) watchFor(EPOLL_CTL_ADD, connection.socket, EPOLLRDHUP);
        tookSome(connection);
        connection.due = Clock::now() + connection.look;
        deadlines_.emplace(connection.due, connection.socket);
        return;
    }
    // Its next request, sent whole as a newcomer's first, is read as one is, between any two turns of the others;
    // until its first byte comes it holds nothing but its socket, and room for a file as a newcomer does.
    if (connection.sendsFile) {
        gate_.programs_.own(connection.file.fd(), false);
        connection.sendsFile = false;
    }
    connection.file = {};
    connection.keep = connection.turned = connection.continued = false;
    connection.reading = {};
    connection.due = Clock::now() + kKeptIdle;
    unwatch(connection);
    gate_.mayOpenAgain(connection.socket);
    waitAgain(connection, Phase::Reading);
    if (which_ == kDoor) return handOver(connection);
    admission_.set(connection.socket, Admission::Standing::Kept, connection.keptSince);
    watchFor(EPOLL_CTL_ADD, connection.socket, EPOLLIN, fresh_);
    deadlines_.emplace(connection.due, connection.socket);
}

void RequestGate::Watcher::handOver(Connection& connection) {
    // Beside a flood on a busy machine this thread waits long for a core, and has thousands of others' turns to take
    // once it has one: the keeper watches a few, and so reads their next requests the moment they come.
    const int socket = connection.socket;
    epoll_event none{};
    epoll_ctl(hangUps_, EPOLL_CTL_DEL, socket, &none);
    delivering_.erase(socket);
    admission_.leave(socket);
    downloads_.leave(socket);
    Connection moving = std::move(connection);
    connections_.erase(socket);
    gate_.watchers_[kKeeper]->takeOver(std::move(moving));
}

void RequestGate::Watcher::takeOver(Connection connection) {
    {
        const std::scoped_lock lock(intakeMutex_);
        if (!finished_) {
            intake_.push_back(std::move(connection));
            handedOver_ = true;
            gate_.wake(which_);
            return;
        }
    }
    // Past a stop's drain the keeper has let go of its own, and so of this one.
    if (!connection.keptFor.empty()) gate_.letGoOfKept(connection.keptFor);
    gate_.release(connection.socket);
}

void RequestGate::Watcher::settle() {
    std::vector<Connection> taken;
    {
        const std::scoped_lock lock(intakeMutex_);
        taken.swap(intake_);
    }
    for (Connection& arriving : taken) {
        const int socket = arriving.socket;
        arriving.serial = ++serials_;
        arriving.watched = -1;
        Connection& connection = connections_.insert_or_assign(socket, std::move(arriving)).first->second;
        admission_.enter(socket, connection.address, Clock::now());
        admission_.set(socket, Admission::Standing::Kept, connection.keptSince);
        watchFor(EPOLL_CTL_ADD, socket, EPOLLIN, fresh_);
        epoll_event hangUp{
            .events = EPOLLRDHUP | EPOLLET,
            .data = {.u64 = std::uint64_t{connection.serial} << 32U | static_cast<std::uint32_t>(socket)}};
        epoll_ctl(hangUps_, EPOLL_CTL_ADD, socket, &hangUp);
        deadlines_.emplace(connection.due, socket);
    }
}

void RequestGate::Watcher::closeOnceTaken(Connection& connection, bool hungUp) {
    if (!untaken(connection.socket, true) || broken(connection.socket)) return drop(connection);
    const auto now = Clock::now();
    if (tookSome(connection)) {
        connection.givenUp = now + limits_.writeIdle;
    } else if (now >= connection.givenUp) {
        return drop(connection);
    }
    // Its client has ended its sending and still reads: from here it is looked at in turns only.
    if (hungUp) unwatch(connection);
    connection.due = std::min(now + connection.look, connection.givenUp);
    connection.look = std::min(connection.look * 2, kLongestLookAtTheTaken);
    deadlines_.emplace(connection.due, connection.socket);
}

void RequestGate::Watcher::send(Connection& connection, std::string reply, SentFile file, std::size_t alreadySent) {
    gate_.replied(connection.socket);
    unwatch(connection);
    forget(connection);
    waitAgain(connection, Phase::Sending);
    gate_.replies_ += reply.size();
    connection.reply = std::move(reply);
    connection.sent = alreadySent;
    connection.file = std::move(file);
    if (connection.file.left() > 0 && !connection.sendsFile) {
        connection.sendsFile = true;
        noteDownload(connection);
        // A download's file is the gate's as its socket is: the server's own process counts without either.
        gate_.programs_.own(connection.file.fd(), true);
        // What it holds comes out of its program's share, once that is found.
        if (nameless(connection.holder)) gate_.programs_.ask(connection.socket, connection.number, connection.ends);
    }
    connection.due = Clock::now() + limits_.writeIdle;
    if (!sendTo(connection)) return sent(connection);
    tookSome(connection);
    watchFor(EPOLL_CTL_ADD, connection.socket, EPOLLOUT);
    deadlines_.emplace(connection.due, connection.socket);
}

void RequestGate::Watcher::sendMore(Connection& connection) {
    const std::size_t before = connection.sent;
    const std::size_t fileBefore = connection.file.left();
    if (!sendTo(connection)) return sent(connection);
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
    // Counted before what may be its last send, unless its worker sent it whole.
    const std::uint64_t whole = sending.keptSince != 0 ? sending.keptSince : ++gate_.wholeReplies_;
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
        if (sending.file.left() > 0) return true;
    }
    sending.keptSince = whole;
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
        } else if (connection.closing) {
            closeOnceTaken(connection, false);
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
        gate_.watching_[which_] = false;
        answered.swap(gate_.answered_[which_]);
    }
    for (const Arrival& arrival : answered) gate_.release(arrival.socket);
    const std::scoped_lock lock(intakeMutex_);
    finished_ = true;
    for (const Connection& connection : intake_) gate_.release(connection.socket);
    intake_.clear();
}

void RequestGate::Watcher::waitAgain(Connection& connection, Phase phase) {
    serving_ += static_cast<std::size_t>(phase == Phase::Serving) -
                static_cast<std::size_t>(connection.phase == Phase::Serving);
    connection.phase = phase;
    connection.waiting = Clock::now();
    if (phase == Phase::Serving) admission_.set(connection.socket, Admission::Standing::Served);
    if (phase == Phase::Sending) admission_.set(connection.socket, Admission::Standing::Replying);
    noteDownload(connection);
}

void RequestGate::Watcher::noteDownload(const Connection& connection) {
    if (connection.phase == Phase::Sending && connection.sendsFile) {
        downloads_.set({.id = connection.socket,
                        .client = connection.holder,
                        .address = connection.address,
                        .waiting = connection.waiting});
    } else {
        downloads_.leave(connection.socket);
    }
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
    downloads_.leave(connection.socket);
    if (!connection.keptFor.empty()) gate_.letGoOfKept(connection.keptFor);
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

void RequestGate::watch(Watch which) {
    watchers_[which]->run();
}

} // namespace grelo::server
