#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace grelo::server {

/// How much each client has asked of the server lately. Whoever has asked least goes first, wherever requests wait:
/// with one world and a queue in order of arrival, a hundred clients that each keep a command under way would put a
/// newcomer behind a hundred commands, however cheap each one is.
///
/// A client is named by the server, never by itself: a player whose session the server issued and still holds, else
/// an address: the one that made the device of a session without a player, or the one a request comes from. Only an
/// account earns a standing of its own, so a crowd of devices is one client. A client first heard of starts where
/// its address stands, so that a forged cookie earns no better place than none; a player is one client whichever
/// session it uses. All that no account names (addresses, programs) share one standing beside the players, so that
/// no number of processes or connections outweighs a player. A program new to the server, come to wait, stands
/// level with the lowest of the programs already waiting, so that programs born by the hundred go behind those, not
/// each first.
class Turns {
public:
    using Clock = std::chrono::steady_clock;

    /// What a client has asked weighs half as much after this long.
    static constexpr std::chrono::seconds kHalfLife{2};
    /// The clients remembered at once; the one heard of longest ago is forgotten first.
    static constexpr std::size_t kRemembered = 8192;

    /// Notes a client as its request comes in, where its address stands if it is new.
    void enter(const std::string& client, const std::string& address);
    /// Notes a client that the system names, as it names a local program, and no request can claim: like an
    /// account, it stands on its own from 0.
    void enter(const std::string& client);
    /// A standing below this has decayed away: a microsecond's work, less than any request costs.
    static constexpr double kDecayedAway = 1e-6;
    /// As `enter`, for a program whose requests come to wait while `waiting` have theirs waiting: one new, or whose
    /// standing has decayed away, starts level with the lowest of them. From 0, a flood of programs that each live a
    /// moment would each go before every program that has asked anything. One that has a standing of its own keeps
    /// it, below theirs too: it has asked less.
    void enterBeside(const std::string& client, const std::vector<std::string>& waiting);
    /// Seconds of work asked lately; lower goes first, and a client unheard of stands at 0.
    double standing(const std::string& client) const;
    /// Where a client's request stands in line: by its share's standing (`Admission::shareOf`), and within the share
    /// by its own, as at `now`, which those compared share. Lower goes first.
    std::pair<double, double> place(const std::string& client, Clock::time_point now) const;
    /// The places of `clients`, read at once: a charge on another thread between two reads would put those of one
    /// share at different standings of it, and the later read behind the earlier.
    std::vector<std::pair<double, double>> places(const std::vector<std::string_view>& clients,
                                                  Clock::time_point now) const;
    /// Charges the client and its share.
    void charge(const std::string& client, Clock::duration cost);

private:
    struct Use {
        double seconds = 0;
        Clock::time_point at;
        /// Its place in `recent_`.
        std::list<std::string>::iterator heard;
    };
    static double decayed(const Use& use, Clock::time_point now);
    /// `place`, the mutex held.
    std::pair<double, double> placeUnlocked(std::string_view client, Clock::time_point now) const;
    /// The client's use, made and moved to the front of `recent_`; the mutex is held.
    Use& touch(const std::string& client, Clock::time_point now, double startingAt);
    /// `enter`, the mutex held.
    void enterUnlocked(const std::string& client, Clock::time_point now);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, Use> uses_;
    /// Most recently heard of first.
    std::list<std::string> recent_;
};

/// The world's lock, handed on to the waiting client with the lowest standing rather than to whichever thread the
/// system wakes, as the lines hand on their requests; those who stand level go in the order the line's workers took
/// them (`serving`). A waiter is passed by at most `kPassedAtMost` of its share that were taken after it: each other
/// client once was no bound where programs are born by the hundred, each standing at little, and a newcomer's
/// command, once a worker had it, was passed at the world by dozens taken after it.
class WorldLock {
public:
    /// As many as a nameless request waits behind in its line past those first before it (`Admission::kNamelessAhead`).
    static constexpr std::size_t kPassedAtMost = 4;

    explicit WorldLock(const Turns& turns) : turns_(turns) {}

    /// Holds the world for as long as it lives.
    class Turn {
    public:
        explicit Turn(WorldLock& lock, const std::string& client) : lock_(lock) { lock_.take(client); }
        ~Turn() { lock_.giveBack(); }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        WorldLock& lock_;
    };

    /// The request that this thread serves is the `taken`th its line's workers took (from 1), until another is said;
    /// 0 for none, as a set-up's, which comes before any taken.
    static void serving(std::uint64_t taken);
    /// How long this thread has waited for the world since it last asked, so that a request is charged for the
    /// work it did and never for its wait.
    static Turns::Clock::duration takeWaited();
    /// Notes time this thread waited with the world let go, for the disk's sync of what it wrote: the disk's time is
    /// not the server's, and charged to a client that writes it would put each of its commands behind a flood of reads.
    static void waitedElsewhere(Turns::Clock::duration waited);
    /// How many wait for the world now.
    std::size_t waiting();

private:
    struct Waiter {
        const std::string& client;
        /// In the order the line's workers took them, then of coming.
        std::pair<std::uint64_t, std::uint64_t> taken;
        /// How many of its share taken after it have had the world before it.
        std::size_t passed = 0;
        bool granted = false;
        /// Each its own, so that a hand-on wakes only the one it goes to: the others, woken to wait again, would
        /// crowd the lock's mutex and the cores just as the world's next holder needs them.
        std::condition_variable handedOn;
    };

    void take(const std::string& client);
    void giveBack();

    const Turns& turns_;
    std::mutex mutex_;
    bool held_ = false;
    std::uint64_t came_ = 0;
    /// In order of arrival; there are never more than the workers.
    std::vector<Waiter*> waiting_;
};

} // namespace grelo::server
