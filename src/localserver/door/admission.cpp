#include "localserver/door/admission.h"

#include "localserver/door/local_programs.h"

#include <algorithm>

namespace grelo::server {

std::string_view Admission::shareOf(std::string_view client) {
    return client.starts_with("address ") || client.starts_with(LocalPrograms::kNamed) ? kNameless : client;
}

std::string Admission::holderOf(const Download& download) {
    if (download.client.starts_with(LocalPrograms::kNamed)) return download.client;
    return download.client.empty() || shareOf(download.client) == kNameless ? "address " + download.address
                                                                            : download.client;
}

std::vector<int> Admission::downloadsToClose(std::vector<Download> downloads, std::size_t files) {
    Downloads held;
    for (const Download& download : downloads) held.set(download);
    return held.close(files);
}

void Admission::Downloads::rank(const Holder& of, bool in) {
    if (of.downloads.empty()) return;
    const Rank rank(of.downloads.size(), *of.downloads.begin());
    if (in) {
        ranks_.insert(rank);
    } else {
        ranks_.erase(rank);
    }
}

void Admission::Downloads::wait(Of& of, const Waited& waited) {
    Holder& holder = of.holder->second;
    rank(holder, false);
    holder.downloads.erase(of.waited);
    holder.downloads.insert(waited);
    rank(holder, true);
    if (holder.nameless) {
        nameless_.erase(of.waited);
        nameless_.insert(waited);
    }
    of.waited = waited;
}

void Admission::Downloads::leave(int id) {
    const auto found = of_.find(id);
    if (found == of_.end()) return;
    Holder& holder = found->second.holder->second;
    rank(holder, false);
    holder.downloads.erase(found->second.waited);
    if (holder.nameless) nameless_.erase(found->second.waited);
    if (holder.downloads.empty()) {
        holders_.erase(holders_.find(found->second.holder->first));
    } else {
        rank(holder, true);
    }
    of_.erase(found);
}

void Admission::Downloads::set(const Download& download) {
    const Waited waited(download.waiting, download.id);
    if (const auto found = of_.find(download.id); found != of_.end()) {
        if (found->second.client == download.client && found->second.address == download.address) {
            if (found->second.waited != waited) wait(found->second, waited);
            return;
        }
        leave(download.id);
    }
    std::string holder = holderOf(download);
    const bool nameless = shareOf(holder) == kNameless;
    Holders::value_type& entry = *holders_.try_emplace(std::move(holder)).first;
    Holder& of = entry.second;
    of.nameless = nameless;
    rank(of, false);
    of.downloads.insert(waited);
    rank(of, true);
    if (of.nameless) nameless_.insert(waited);
    of_[download.id] = {.holder = &entry, .client = download.client, .address = download.address, .waited = waited};
}

std::vector<int> Admission::Downloads::close(std::size_t files) {
    // A holder of more than a game's few is a crowd, and loses first, down to the few. So are the nameless together,
    // one share however many programs they split into, each of a few: of them the one that has waited longest for
    // its reader goes, which a game that reads at once never is. Each frees two files.
    std::vector<int> closed;
    for (std::size_t left = (files + 1) / 2; left > 0; --left) {
        int id = -1;
        if (!ranks_.empty() && ranks_.begin()->first > kFewDownloads) {
            id = ranks_.begin()->second.second;
        } else if (nameless_.size() > kFewDownloads) {
            id = nameless_.begin()->second;
        } else {
            break;
        }
        leave(id);
        closed.push_back(id);
    }
    return closed;
}

std::size_t Admission::next(const std::vector<Front>& fronts, const NamelessTurns& turns, std::uint64_t namelessTaken) {
    constexpr std::size_t kNone = ~std::size_t{0};
    const auto better = [&](std::size_t one, std::size_t than) {
        return than == kNone || fronts[one].place < fronts[than].place;
    };
    const auto isNameless = [&](std::size_t i) { return shareOf(fronts[i].client) == kNameless; };
    // Once a player's request has waited behind a few nameless ones since it became its client's first, no nameless
    // one goes before it, whatever the share of theirs has asked; and the players go as their standings say, so that
    // accounts that keep many requests waiting, each of which waited, do not go before one that asked less.
    std::size_t next = kNone;
    bool waited = false;
    for (std::size_t i = 0; i < fronts.size(); ++i) {
        if (isNameless(i)) continue;
        waited = waited || namelessTaken - fronts[i].namelessFirstAfter >= kNamelessAhead;
        if (better(i, next)) next = i;
    }
    if (waited) return next;
    next = kNone;
    // The two first longest, so that each line is weighed against the others' first.
    std::size_t earliest = kNone, second = kNone;
    for (std::size_t i = 0; i < fronts.size(); ++i) {
        if (!isNameless(i)) continue;
        if (earliest == kNone || firstBefore(fronts[i], fronts[earliest])) {
            second = earliest;
            earliest = i;
        } else if (second == kNone || firstBefore(fronts[i], fronts[second])) {
            second = i;
        }
    }
    // However many are born meanwhile, the one first longest waits behind a few of those first after it at most.
    if (earliest != kNone && fronts[earliest].namelessPassed >= kNamelessAhead) return earliest;
    const auto heldBack = [&](std::size_t i) {
        const std::size_t other = i == earliest ? second : earliest;
        return isNameless(i) && other != kNone && turns.owed(fronts[i].client, fronts[other].namelessFirstAfter);
    };
    for (std::size_t i = 0; i < fronts.size(); ++i) {
        if (!heldBack(i) && better(i, next)) next = i;
    }
    return next != kNone ? next : earliest;
}

void Admission::enter(int id, const std::string& address, Clock::time_point now) {
    Connection& connection = connections_[id];
    connection = {.address = address, .standing = Standing::Fresh, .order = order_++, .round = round_, .came = now};
    ++byAddress_[address].all;
    fresh_.emplace_back(connection.order, id);
}

std::set<Admission::Entry>* Admission::setOf(Of& of, Standing standing) {
    switch (standing) {
    case Standing::InPieces: return &of.inPieces;
    case Standing::Idle: return &of.idle;
    case Standing::Replying: return &of.replying;
    case Standing::Fresh:
    case Standing::Served:
    case Standing::Kept: return nullptr;
    }
    return nullptr;
}

void Admission::file(int id, Connection& connection, bool in) {
    Of& of = byAddress_.at(connection.address);
    std::set<Entry>* entries = setOf(of, connection.standing);
    if (entries == nullptr || (connection.standing == Standing::Replying && !connection.stale)) return;
    if (of.places() > 0) mostPlaces_.erase({of.places(), connection.address});
    if (in) {
        places_ += static_cast<std::size_t>(entries->emplace(connection.order, id).second);
    } else {
        places_ -= entries->erase({connection.order, id});
    }
    if (of.places() > 0) mostPlaces_.emplace(of.places(), connection.address);
}

void Admission::set(int id, Standing standing, std::uint64_t since) {
    const auto found = connections_.find(id);
    // A reply that its client takes some of waits again from now.
    if (found == connections_.end() || (found->second.standing == standing && standing != Standing::Replying)) return;
    Connection& connection = found->second;
    // A newcomer that sends in pieces within its grace may be sending its request whole in two writes.
    if (connection.standing == Standing::Fresh && standing == Standing::InPieces) {
        connection.sent = true;
        return;
    }
    file(id, connection, false);
    if (connection.standing == Standing::Kept) kept_.erase({connection.since, id});
    connection.standing = standing;
    if (standing == Standing::Kept) {
        connection.order = order_++;
        kept_.emplace(connection.since = since, id);
    }
    // A reply waits from now, behind those that began to wait before it.
    if (standing == Standing::Replying) {
        connection.order = order_++;
        connection.came = roundBegan_;
        connection.stale = false;
        waitingReplies_.emplace_back(connection.order, id);
    }
    file(id, connection, true);
}

void Admission::leave(int id) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    Connection& connection = found->second;
    file(id, connection, false);
    if (connection.standing == Standing::Kept) kept_.erase({connection.since, id});
    const auto of = byAddress_.find(connection.address);
    if (--of->second.all == 0) byAddress_.erase(of);
    connections_.erase(found);
}

void Admission::nextRound(Clock::time_point now) {
    ++round_;
    roundBegan_ = now;
    while (!waitingReplies_.empty()) {
        const auto [order, id] = waitingReplies_.front();
        const auto found = connections_.find(id);
        if (found != connections_.end() && found->second.order == order) {
            if (now - found->second.came < kReadingWindow) break;
            file(id, found->second, false);
            found->second.stale = true;
            file(id, found->second, true);
        }
        waitingReplies_.pop_front();
    }
    while (!fresh_.empty()) {
        const auto [order, id] = fresh_.front();
        const auto found = connections_.find(id);
        if (found != connections_.end() && found->second.order == order && found->second.standing == Standing::Fresh) {
            // Newcomers are in order of arrival, so the first still in its grace ends the look.
            if (found->second.round + 1 >= round_ || now - found->second.came < kGrace) break;
            file(id, found->second, false);
            found->second.standing = found->second.sent ? Standing::InPieces : Standing::Idle;
            file(id, found->second, true);
        }
        fresh_.pop_front();
    }
}

std::optional<Admission::Clock::time_point> Admission::nextChange() const {
    std::optional<Clock::time_point> next;
    // The fronts may have left or moved on since the last round, which only wakes the watcher early.
    if (!fresh_.empty()) {
        if (const auto found = connections_.find(fresh_.front().second); found != connections_.end()) {
            next = found->second.came + kGrace;
        }
    }
    if (!waitingReplies_.empty()) {
        if (const auto found = connections_.find(waitingReplies_.front().second); found != connections_.end()) {
            const Clock::time_point ends = found->second.came + kReadingWindow;
            if (!next || ends < *next) next = ends;
        }
    }
    return next;
}

std::optional<Admission::Standing> Admission::standing(int id) const {
    const auto found = connections_.find(id);
    if (found == connections_.end()) return std::nullopt;
    return found->second.standing;
}

std::size_t Admission::of(const std::string& address) const {
    const auto found = byAddress_.find(address);
    return found == byAddress_.end() ? 0 : found->second.all;
}

std::vector<std::string> Admission::over(std::size_t bound) const {
    std::vector<std::string> addresses;
    for (const auto& [address, of] : byAddress_) {
        if (of.all > bound) addresses.push_back(address);
    }
    return addresses;
}

std::optional<int> Admission::first(const Of& of, const Delivered& delivered) {
    for (const std::set<Entry>* entries : {&of.inPieces, &of.idle}) {
        for (const Entry& entry : *entries) {
            if (!delivered || !delivered(entry.second)) return entry.second;
        }
    }
    if (!of.replying.empty()) return of.replying.begin()->second;
    return std::nullopt;
}

std::vector<int> Admission::keptInOrder() const {
    std::vector<int> kept;
    kept.reserve(kept_.size());
    for (const auto& [order, id] : kept_) kept.push_back(id);
    return kept;
}

std::optional<int> Admission::toCloseOf(const std::string& address, const Delivered& delivered) const {
    const auto found = byAddress_.find(address);
    return found == byAddress_.end() ? std::nullopt : first(found->second, delivered);
}

std::optional<int> Admission::toClose(const Delivered& delivered) const {
    if (!mostPlaces_.empty()) return first(byAddress_.at(mostPlaces_.rbegin()->second), delivered);
    // Only replies are left to close: the one that has waited longest of all.
    std::optional<Entry> longest;
    for (const auto& [address, of] : byAddress_) {
        if (!of.replying.empty() && (!longest || *of.replying.begin() < *longest)) longest = *of.replying.begin();
    }
    return longest ? std::optional<int>(longest->second) : std::nullopt;
}

void NamelessTurns::took(const std::string& client, std::uint64_t taken) {
    // A client unheard of for thousands of takes weighs on none that still waits behind it: any that waited that
    // long went before it since.
    constexpr std::size_t kRemembered = 1024;
    constexpr std::uint64_t kLongAgo = 4096;
    if (last_.size() > kRemembered) {
        std::erase_if(last_, [&](const auto& entry) {
            const Last& last = entry.second;
            return last.takes[(last.next + last.takes.size() - 1) % last.takes.size()] + kLongAgo < taken;
        });
    }
    Last& last = last_[client];
    last.takes[last.next] = taken;
    last.next = (last.next + 1) % last.takes.size();
    last.count = std::min(last.count + 1, last.takes.size());
}

bool NamelessTurns::owed(std::string_view client, std::uint64_t firstAfter) const {
    const auto found = last_.find(client);
    if (found == last_.end() || found->second.count < found->second.takes.size()) return false;
    // The oldest of its last few was taken after the request became first: all of them were.
    return found->second.takes[found->second.next] >= firstAfter;
}

} // namespace grelo::server
