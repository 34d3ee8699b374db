#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace grelo::server {

/// How much each client (a session, else an address) has asked of the server lately. Whoever has asked least goes
/// first, wherever requests wait: with one world and a queue in order of arrival, a hundred clients that each keep a
/// command under way would put a newcomer behind a hundred commands, however cheap each one is.
class Turns {
public:
    using Clock = std::chrono::steady_clock;

    /// What a client has asked weighs half as much after this long.
    static constexpr std::chrono::seconds kHalfLife{2};

    /// Seconds of work asked lately; lower goes first, and a client unheard of stands at 0.
    double standing(const std::string& client) const;
    void charge(const std::string& client, Clock::duration cost);

private:
    struct Use {
        double seconds = 0;
        Clock::time_point at;
    };
    static double decayed(const Use& use, Clock::time_point now);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, Use> uses_;
    /// When to forget the clients whose use has worn off.
    std::size_t sweepAt_ = 1024;
};

/// The world's lock, handed on to the waiting client with the lowest standing rather than to whichever thread the
/// system wakes. Those who stand level go in order of arrival.
class WorldLock {
public:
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

private:
    struct Waiter {
        const std::string& client;
        bool granted = false;
    };

    void take(const std::string& client);
    void giveBack();

    const Turns& turns_;
    std::mutex mutex_;
    std::condition_variable handedOn_;
    bool held_ = false;
    /// In order of arrival; there are never more than the workers.
    std::vector<Waiter*> waiting_;
};

} // namespace grelo::server
