#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace grelo::server {

/// Who goes when a newcomer finds the door full. Every local program has one address, so the door tells a connection
/// that delivers from one that only holds a place by what it does at its first turn: a newcomer is read before it is
/// weighed, and before any connection that has had a turn is read again, so that a request sent whole is whole by
/// the time room is made, and out of reach of it. Room is made of those that hold a place: a sender in pieces, oldest
/// first, then one that sent nothing for a while, oldest first, then a reply its client has taken none of for a
/// while, the one that has waited longest. A newcomer is never turned away for want of room: while the others are
/// newcomers of this round or served, the door holds more than its bound until the next round, and the accepting
/// thread's wait for room keeps the files within theirs. It holds no sockets, so that the watcher and a simulation of
/// it decide alike.
class Admission {
public:
    enum class Standing {
        /// Came this round or the last, or within `kGrace`, and has sent nothing: its first bytes may be on their way.
        Fresh,
        /// Had its turn and its request is not whole.
        InPieces,
        /// Sent nothing for a whole round after the one it came in, and for `kGrace`.
        Idle,
        /// Its request is whole, in line or with a worker; the line's own crowd rule weighs these.
        Served,
        /// Its reply waits for its client to take it; it holds a place once its client has taken none for `kGrace`,
        /// as a game that reads a download a frame at a time always takes some within it.
        Replying,
    };

    using Clock = std::chrono::steady_clock;
    /// A client may connect and write a moment later (the game's writes its request at its next pass, a frame on).
    /// Rounds alone pass as fast as a storm comes, so a newcomer is also given this long before it is taken for
    /// one that only holds a place; a storm holds this long's worth of newcomers past the bound at most.
    static constexpr std::chrono::milliseconds kGrace{100};

    void enter(int id, const std::string& address, Clock::time_point now);
    /// Its standing since now; a reply's wait starts at its call.
    void set(int id, Standing standing);
    void leave(int id);
    /// A round of the watcher begins: those still fresh that came before the last round, and `kGrace` ago, only hold a
    /// place.
    void nextRound(Clock::time_point now);

    std::optional<Standing> standing(int id) const;
    std::size_t size() const { return connections_.size(); }
    std::size_t of(const std::string& address) const;
    /// The addresses that hold more than `bound` connections.
    std::vector<std::string> over(std::size_t bound) const;
    /// The one to close so that the address has room; none while all its others are fresh or served.
    std::optional<int> toCloseOf(const std::string& address) const;
    /// The same for the whole door, of the address that holds the most places.
    std::optional<int> toClose() const;

private:
    using Entry = std::pair<std::uint64_t, int>;
    struct Connection {
        std::string address;
        Standing standing = Standing::Fresh;
        /// In order of arrival, and of a reply's wait.
        std::uint64_t order = 0;
        std::uint64_t round = 0;
        /// When it came, or its reply began to wait.
        Clock::time_point came;
        /// A reply whose client has taken none for the grace.
        bool stale = false;
    };
    struct Of {
        std::size_t all = 0;
        std::set<Entry> inPieces;
        std::set<Entry> idle;
        std::set<Entry> replying;
        std::size_t places() const { return inPieces.size() + idle.size(); }
    };

    std::set<Entry>* setOf(Of& of, Standing standing);
    void file(int id, Connection& connection, bool in);
    static std::optional<int> first(const Of& of);

    std::unordered_map<int, Connection> connections_;
    std::unordered_map<std::string, Of> byAddress_;
    /// The addresses by how many places they hold.
    std::set<std::pair<std::size_t, std::string>> mostPlaces_;
    /// Newcomers in order of arrival, until a round has passed over them.
    std::deque<std::pair<std::uint64_t, int>> fresh_;
    /// Replies in order of their wait, until the grace has passed over them.
    std::deque<std::pair<std::uint64_t, int>> waitingReplies_;
    Clock::time_point roundBegan_;
    std::uint64_t round_ = 0;
    std::uint64_t order_ = 0;
};

} // namespace grelo::server
