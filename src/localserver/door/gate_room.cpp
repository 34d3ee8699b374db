#include "localserver/door/gate_watcher.h"

// Room for a newcomer past the bounds: what is closed for it, and who pays.
namespace grelo::server {

void RequestGate::Watcher::makeRoom() {
    // The keeper's connections are a few a client, each kept for a player or the game: they go for room only once the
    // door has nothing else that may.
    if (which_ == kKeeper) {
        // Each ask is taken, so that one left from a newcomer served meanwhile does not stand for the next.
        if (gate_.keptMayGo_.exchange(false) && gate_.roomWanted_) closeKept();
        return;
    }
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
            // Kept connections go one at a time, for the newcomer that waits, once no grace or reader's window is
            // left to end, which would make room of a stranger (in a storm of newcomers there always is one).
            if (!admission_.nextChange() && !gate_.keptMayGo_.exchange(true)) gate_.wake(kKeeper);
            break;
        }
    }
}

bool RequestGate::Watcher::closeKept() {
    // Past the bounds of connections a kept one is held as a served one is. Past the files, the kept may hold half
    // of them (each its socket and room for a file), a few players' among them whoever else keeps many; past that,
    // the one kept longest goes once no grace or reader's window is left to end, at the door or here, and none let go
    // is still to be closed, which makes room already.
    // Of them, the client that keeps most loses the one it has kept longest, so that a player's one goes only once
    // every other keeps as few. The newcomer it goes for may have found its room meanwhile: then none goes.
    const std::scoped_lock lock(gate_.roomMutex_);
    if (!gate_.roomWanted_ || 4 * admission_.kept() <= limits_.files || admission_.nextChange() ||
        gate_.unclosed_ > 0 || gate_.filesTaken() < limits_.files) {
        return false;
    }
    struct Keeper {
        std::size_t kept = 0;
        /// Its one kept longest, and where that stands among all.
        std::size_t since = 0;
        int socket = -1;
    };
    std::unordered_map<std::string_view, Keeper> keepers;
    const std::vector<int> inOrder = admission_.keptInOrder();
    for (std::size_t i = 0; i < inOrder.size(); ++i) {
        ++keepers.try_emplace(connections_.at(inOrder[i]).keptFor, Keeper{.since = i, .socket = inOrder[i]})
              .first->second.kept;
    }
    const auto most = std::ranges::max_element(
        keepers, {}, [](const auto& entry) { return std::pair(entry.second.kept, ~entry.second.since); });
    if (most == keepers.end()) return false;
    const std::optional<int> socket = most->second.socket;
    Connection& kept = connections_.at(*socket);
    // One that has begun its next request is told to come back; one that waits for it is only closed, as a client
    // that keeps connections expects of any.
    if (kept.framing.held() > 0) return closeForRoom(socket);
    drop(kept);
    return true;
}

std::size_t RequestGate::Watcher::closeDownloads(std::size_t files) {
    const std::vector<int> closing = downloads_.close(files);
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
        // Each watcher closes only its own.
        const auto ofAddress = [this, address](const Arrival& arrival) {
            return arrival.watcher == which_ && (address == nullptr || arrival.address == *address);
        };
        // The crowd pays for its own crowding: whoever has most waiting, in either line, loses one of them. Commands
        // without a name are strangers, a newcomer's first requests among them, whom only their program tells apart,
        // and not always: they are cheap and sent whole, so they wait for a worker past every bound, within the
        // files, and are never closed for room; nor are the game's in this process, which was one of them.
        const auto weighed = [](Lane lane, std::string_view client) {
            return lane == kPainting || !(nameless(client) || client == LocalPrograms::kGame);
        };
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

} // namespace grelo::server
