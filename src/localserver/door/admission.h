#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace grelo::server {

class NamelessTurns;

/// The door's rule: who goes when the door is full. Every local program has one address, so the door tells a
/// connection that delivers from one that only holds a place by what it does, never by where it comes from.
///  - Its limits are the process's: the files it may hold, raised to their hard bound at start, less those the
///    server keeps for itself; the door holds nearly all of them, so that one process's connections are held,
///    not left queued behind the newcomer in the system's backlog.
///  - A newcomer is read before it is weighed, and before any connection that has had a turn is read again. For
///    its grace (two rounds and `kGrace`, ended by a timer that wakes the watcher) it is spared whatever it has
///    sent: a client that writes a moment after it connects, or writes its head and its body apart, sends a request
///    whole.
///  - Room is made of those that only hold a place: one past its grace whose request is not whole (in pieces,
///    oldest first; then one that sent nothing, oldest first), then a reply whose client has taken none of it for a
///    whole `kReadingWindow`, the one that has waited longest. One whose bytes have come unread is passed over. A
///    client that reads its reply, however slowly it takes each piece, is never closed for room, as long as its
///    system tells the server within the window that it took some (it offers room again).
///  - A connection kept for a player's next request, or the game's in this process, holds no place: the system's
///    queue, which a storm of strangers fills, then never stands between a player and the server. The kept may hold
///    half the files; past that the one kept longest of the client that keeps most goes (`keptInOrder`), once nothing
///    else may and no grace or window is left to end.
///  - A client that has gone is seen at once, whatever phase its connection is in, and its place and its waiting
///    request are freed.
///  - A newcomer is never turned away: while the others are newcomers in their grace or served, the door holds more
///    than its bound, and once the files are all held the accepting thread waits for the timer that ends the
///    earliest grace.
///  - Shares follow what a client costs to make (`shareOf`). A registered player's session costs an account, and is a
///    share of its own; a process, a connection, a download or a nameless command costs nothing and can be
///    multiplied, by one program's forks or by another user's programs, so all of them together are one share beside
///    the players: whole requests wait in line, and for the world, by their share's standing first and then by their
///    own client's among the share (`Turns::place`), a player's, else the local program's they come from
///    (`LocalPrograms`), else their address's; a player's waits behind `kNamelessAhead` nameless ones at most, and
///    a nameless one behind as many of any one other nameless client at most (`NamelessTurns`), and behind as many
///    in all of those that became their clients' first after it, however many programs are born meanwhile. The bound
///    holds from when the request is its client's: the game in the server's own process is its program's from its first
///    request (`OwnClients`), where the finder, behind a flood's lookups, let it wait among its address's crowd.
///    What a program's downloads hold of the door's files comes out of that program's share (`downloadsToClose`):
///    once the files are all taken and no connection is left that only holds a place, the holder of most downloads
///    loses those that have waited longest for their readers, the nameless together being a crowd past a few.
/// It holds no sockets, so that the watcher and a simulation of it decide alike.
class Admission {
public:
    /// The share of every client that no account names.
    static constexpr std::string_view kNameless = "nameless";
    /// A registered player's request waits behind at most this many nameless requests, whatever the shares' standings:
    /// a share that has asked less than a player still goes first, but a nameless request costs so little that a
    /// player would otherwise wait behind a crowd of them.
    static constexpr std::uint64_t kNamelessAhead = 4;
    /// Where a client's requests wait beside the others': a player's own, the game's in this process its own, or the
    /// one share of all that cost nothing to make (an address, a program).
    static std::string_view shareOf(std::string_view client);

    /// The first request of a client's line, as the workers choose among them.
    struct Front {
        std::string_view client;
        /// Where its client stands (`Turns::place`), then its number: lower goes first.
        std::pair<std::pair<double, double>, std::uint64_t> place;
        /// How many nameless requests its line's workers had taken when it became its client's first: what its
        /// client waited behind before is its own.
        std::uint64_t namelessFirstAfter = 0;
        /// How many nameless requests were taken before it, since it became first, that became first after it.
        std::uint64_t namelessPassed = 0;
    };
    /// Which goes next, of `fronts` (none empty): once a player's has waited behind `kNamelessAhead` nameless ones
    /// since it became its client's first, the best placed of the players'; else the nameless one first longest, once
    /// `kNamelessAhead` that became first after it have gone before it, since clients that cost nothing may be born
    /// faster than any one of them is taken; else the best placed of all but the nameless clients behind whose last few
    /// another nameless client's first request has waited (`NamelessTurns`). The one first longest is never such, since
    /// its client has taken none since: each has waited behind the others only while it was not first itself.
    /// `namelessTaken` counts the nameless requests the line's workers have taken.
    static std::size_t next(const std::vector<Front>& fronts, const NamelessTurns& turns, std::uint64_t namelessTaken);
    /// Whether `one` became its client's first before `other` did: of those first since as many were taken, the one
    /// that came first.
    static bool firstBefore(const Front& one, const Front& other) {
        return std::pair(one.namelessFirstAfter, one.place.second) <
               std::pair(other.namelessFirstAfter, other.place.second);
    }

    /// A game downloads a few packages at once; a holder of more is a crowd of them, when the door's files are taken.
    static constexpr std::size_t kFewDownloads = 16;
    /// A download the door sends, which holds two of its files, its socket and the file it sends.
    struct Download {
        int id = -1;
        /// Whose it is: its request's client, or once the program a nameless one comes from is found, that program;
        /// empty before its request was placed.
        std::string client;
        std::string address;
        /// Since when it has waited for its reader to take more.
        std::chrono::steady_clock::time_point waiting;
    };
    /// Whose share a download comes out of: a player's, its own; a program found, its own; any other nameless one,
    /// its address's, where all that no program tells apart are one crowd.
    static std::string holderOf(const Download& download);
    /// Those to close so that `files` of the door's are free, one at a time of the holder of most downloads, the one
    /// that has waited longest for its reader (of holders as many, the one whose has waited longest): of a holder of
    /// more than a game's few, or of any nameless holder while the nameless together hold more, since they are one
    /// share however many programs they split into. A reader that takes 4 KB every half second is never stale, so
    /// without this a program's slow readers, or those of a program split into jobs of a few each, would hold the
    /// door shut; a game's own are spared, being few, until every crowd is down to as few, and a player's few
    /// always.
    static std::vector<int> downloadsToClose(std::vector<Download> downloads, std::size_t files);
    /// The downloads the door sends, kept in the order that `downloadsToClose` closes them in as their readers take
    /// more and their holders are found, so that a look for room costs what it closes and never what the door holds:
    /// the watcher looks after every turn while a newcomer waits for files, and a door full of downloads holds ten
    /// thousand.
    class Downloads {
    public:
        /// It is sent, or its reader took more, or its holder was found: it stands as `download` says from now.
        void set(const Download& download);
        void leave(int id);
        /// Takes out those to close so that `files` are free, as `downloadsToClose` chooses them.
        std::vector<int> close(std::size_t files);
        std::size_t size() const { return of_.size(); }

    private:
        /// Since when it has waited, and which: the longest waiting first.
        using Waited = std::pair<std::chrono::steady_clock::time_point, int>;
        struct Holder {
            std::set<Waited> downloads;
            bool nameless = false;
        };
        using Holders = std::unordered_map<std::string, Holder>;
        /// What it was set with, so that a reader's taking more, on every send, moves it within its holder alone.
        struct Of {
            Holders::value_type* holder = nullptr;
            std::string client;
            std::string address;
            Waited waited;
        };
        /// A holder's place among the holders: most downloads first, then the one whose has waited longest.
        using Rank = std::pair<std::size_t, Waited>;
        struct Before {
            bool operator()(const Rank& one, const Rank& other) const {
                return one.first != other.first ? one.first > other.first : one.second < other.second;
            }
        };
        void rank(const Holder& of, bool in);
        /// Moves it within its holder to `waited`.
        void wait(Of& of, const Waited& waited);

        std::unordered_map<int, Of> of_;
        Holders holders_;
        std::set<Rank, Before> ranks_;
        /// The nameless ones of every holder, one share.
        std::set<Waited> nameless_;
    };

    enum class Standing {
        /// Came this round or the last, or within `kGrace`: the rest of its request may be on its way.
        Fresh,
        /// Past its grace, has sent some and its request is not whole.
        InPieces,
        /// Past its grace, and has sent nothing.
        Idle,
        /// Its request is whole, in line or with a worker; the line's own crowd rule weighs these.
        Served,
        /// Its reply waits for its client to take it; it holds a place once its client has taken none for
        /// `kReadingWindow`.
        Replying,
        /// Kept for its client's next request, a player's or the game's in this process: it holds no place, so that
        /// a storm of newcomers, however long the system's queue of them, never stands between a player and the
        /// server; past half the door's files the kept go too (`keptInOrder`), so that accounts made over days
        /// cannot hold the door shut with the few each keeps.
        Kept,
    };

    using Clock = std::chrono::steady_clock;
    /// A client may connect and write a moment later (the game's writes its request at its next pass, a frame on),
    /// or write its body a moment after its head. Rounds alone pass as fast as a storm comes, so a newcomer is also
    /// given this long before it is taken for one that only holds a place.
    static constexpr std::chrono::milliseconds kGrace{100};
    /// A client that reads its reply takes some of it within this long, in a long frame of a game on a busy machine
    /// too.
    static constexpr std::chrono::milliseconds kReadingWindow{1000};

    void enter(int id, const std::string& address, Clock::time_point now);
    /// Its standing since now; a reply's wait starts at its call. A newcomer in its grace stays one, whatever it
    /// has sent. A kept one is kept since `since`, where its last reply stands among those handed whole to the
    /// system (lowest kept longest): the watcher may learn of them in another order than their clients saw them.
    void set(int id, Standing standing, std::uint64_t since = 0);
    void leave(int id);
    /// A round of the watcher begins: those still fresh that came before the last round, and `kGrace` ago, only hold a
    /// place.
    void nextRound(Clock::time_point now);

    /// When a standing changes by time alone next: a newcomer's grace or a reply's window ends; none without either.
    std::optional<Clock::time_point> nextChange() const;

    std::optional<Standing> standing(int id) const;
    std::size_t size() const { return connections_.size(); }
    std::size_t of(const std::string& address) const;
    /// The addresses that hold more than `bound` connections.
    std::vector<std::string> over(std::size_t bound) const;
    /// Whether a connection has sent what the watcher has not read yet: it delivers, however it stands, and so
    /// holds no place. The watcher reads its events a batch at a time, so one whose rest came within its grace may be
    /// read only rounds after the grace ended.
    using Delivered = std::function<bool(int)>;
    /// The one to close so that the address has room; none while all its others are fresh, served or delivering.
    std::optional<int> toCloseOf(const std::string& address, const Delivered& delivered = {}) const;
    /// The same for the whole door, of the address that holds the most places.
    std::optional<int> toClose(const Delivered& delivered = {}) const;
    /// The connections kept for their clients' next requests, kept longest first: the last that go for room.
    std::vector<int> keptInOrder() const;
    /// How many are kept.
    std::size_t kept() const { return kept_.size(); }
    /// How many only hold a place: past their grace and not whole, or a reply untaken for a window. A newcomer past
    /// a full door makes room of these alone.
    std::size_t places() const { return places_; }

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
        /// A reply whose client has taken none for the window.
        bool stale = false;
        /// A newcomer that has sent some of its request within its grace.
        bool sent = false;
        /// Once kept, since when.
        std::uint64_t since = 0;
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
    static std::optional<int> first(const Of& of, const Delivered& delivered);

    std::unordered_map<int, Connection> connections_;
    std::unordered_map<std::string, Of> byAddress_;
    /// The addresses by how many places they hold.
    std::set<std::pair<std::size_t, std::string>> mostPlaces_;
    /// Newcomers in order of arrival, until a round has passed over them.
    std::deque<std::pair<std::uint64_t, int>> fresh_;
    /// Replies in order of their wait, until the window has passed over them.
    std::deque<std::pair<std::uint64_t, int>> waitingReplies_;
    /// Connections kept, by since when.
    std::set<Entry> kept_;
    Clock::time_point roundBegan_;
    std::uint64_t round_ = 0;
    std::uint64_t order_ = 0;
    std::size_t places_ = 0;
};

/// Among the nameless, a client's first request waits behind at most `Admission::kNamelessAhead` requests of any one
/// other nameless client (a program, each however many processes it forks, or an address): one that has asked less
/// than a newcomer still goes first, but its requests cost it so little that the newcomer would otherwise wait behind
/// hundreds of them before their standings met. Counted in the nameless requests a line's workers take, one line's
/// apiece.
class NamelessTurns {
public:
    /// A nameless request of `client` is taken, the `taken`th of its line's.
    void took(const std::string& client, std::uint64_t taken);
    /// Whether a request first in its client's line since its line's workers had taken `firstAfter` nameless ones has
    /// waited behind `kNamelessAhead` of `client`'s since, and so goes before the next of them.
    bool owed(std::string_view client, std::uint64_t firstAfter) const;

private:
    /// Of each client, its last takes, the oldest at `next` once all are there.
    struct Last {
        std::array<std::uint64_t, Admission::kNamelessAhead> takes{};
        std::size_t count = 0;
        std::size_t next = 0;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, Last, Hash, std::equal_to<>> last_;
};

} // namespace grelo::server
