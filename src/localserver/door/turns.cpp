/*
 * Keeps a fading tally of the seconds of work that clients have cost, and uses it to decide who
 * gets the world next. `enter` and `enterBeside` note a client, `charge` adds a request's cost,
 * and `places` turns tallies into sort keys. `WorldLock` reads those keys in `giveBack`, where the
 * thread leaving the world picks its successor among the blocked ones. Each class guards its state
 * with its own mutex, while two thread-local values carry a thread's wait and its request's number
 * between calls.
 */
#include "localserver/door/turns.h"

#include "localserver/door/admission.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace grelo::server {
namespace {

thread_local Turns::Clock::duration waited{};
thread_local std::uint64_t taken = 0;

} // namespace

// Nothing ticks down in the background: a tally is stored as of its moment `at` and halved on
// reading for every two seconds since. 8 seconds noted 4 seconds ago read as 8 * 2^-2 = 2.
double Turns::decayed(const Use& use, Clock::time_point now) {
    const std::chrono::duration<double> since = now - use.at;
    return use.seconds * std::exp2(-since.count() / std::chrono::duration<double>(kHalfLife).count());
}

// `startingAt` counts only for a client not yet known; a known one keeps its tally and just moves
// to the front. A newcomer is already at the front when the 8193rd entry pushes out the back, so
// the returned reference is never to the erased one.
Turns::Use& Turns::touch(const std::string& client, Clock::time_point now, double startingAt) {
    const auto [found, added] = uses_.try_emplace(client);
    Use& use = found->second;
    if (added) {
        recent_.push_front(client);
        use = {startingAt, now, recent_.begin()};
        if (uses_.size() > kRemembered) {
            uses_.erase(recent_.back());
            recent_.pop_back();
        }
    } else {
        recent_.splice(recent_.begin(), recent_, use.heard);
    }
    return use;
}

void Turns::enter(const std::string& client, const std::string& address) {
    const auto now = Clock::now();
    const std::scoped_lock lock(mutex_);
    // A known client is left as it is, its place in `recent_` too: entering again neither resets
    // nor refreshes it.
    if (uses_.contains(client)) return;
    const auto from = uses_.find(address);
    touch(client, now, from == uses_.end() ? 0 : decayed(from->second, now));
}

void Turns::enter(const std::string& client) {
    const auto now = Clock::now();
    const std::scoped_lock lock(mutex_);
    enterUnlocked(client, now);
}

void Turns::enterBeside(const std::string& client, const std::vector<std::string>& waiting) {
    const auto now = Clock::now();
    const std::scoped_lock lock(mutex_);
    // The lowest's use is copied, not its standing: the two then stand exactly level at any time, and go in order of
    // arrival.
    std::optional<Use> lowest;
    for (const std::string& other : waiting) {
        const auto found = uses_.find(other);
        // One unheard of stands at 0, and no standing is lower, so a new client can start at 0 as
        // well.
        if (found == uses_.end()) return enterUnlocked(client, now);
        if (!lowest || decayed(found->second, now) < decayed(*lowest, now)) lowest = found->second;
    }
    if (!lowest) return enterUnlocked(client, now);
    const bool known = uses_.contains(client);
    Use& use = touch(client, now, 0);
    if (!known || decayed(use, now) < kDecayedAway) {
        use.seconds = lowest->seconds;
        use.at = lowest->at;
    }
}

void Turns::enterUnlocked(const std::string& client, Clock::time_point now) {
    if (!uses_.contains(client)) touch(client, now, 0);
}

double Turns::standing(const std::string& client) const {
    const std::scoped_lock lock(mutex_);
    const auto found = uses_.find(client);
    return found == uses_.end() ? 0 : decayed(found->second, Clock::now());
}

std::pair<double, double> Turns::place(const std::string& client, Clock::time_point now) const {
    const std::scoped_lock lock(mutex_);
    return placeUnlocked(client, now);
}

std::vector<std::pair<double, double>> Turns::places(const std::vector<std::string_view>& clients,
                                                     Clock::time_point now) const {
    std::vector<std::pair<double, double>> places;
    places.reserve(clients.size());
    const std::scoped_lock lock(mutex_);
    for (const std::string_view client : clients) places.push_back(placeUnlocked(client, now));
    return places;
}

std::pair<double, double> Turns::placeUnlocked(std::string_view client, Clock::time_point now) const {
    const std::string_view share = Admission::shareOf(client);
    const auto of = [&](std::string_view name) {
        const auto found = uses_.find(std::string(name));
        return found == uses_.end() ? 0 : decayed(found->second, now);
    };
    const double own = of(client);
    return {share == client ? own : of(share), own};
}

void Turns::charge(const std::string& client, Clock::duration cost) {
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(std::max(cost, Clock::duration::zero())).count();
    const std::string_view share = Admission::shareOf(client);
    const std::scoped_lock lock(mutex_);
    for (const std::string& charged : {client, std::string(share)}) {
        Use& use = touch(charged, now, 0);
        // The old tally is brought to `now` before the new cost is added, and both fields change
        // together: 3 seconds noted 2 seconds ago and 1 more now give 1.5 + 1 = 2.5.
        use.seconds = decayed(use, now) + seconds;
        use.at = now;
        if (share == client) break;
    }
}

Turns::Clock::duration WorldLock::takeWaited() {
    return std::exchange(waited, {});
}

void WorldLock::waitedElsewhere(Turns::Clock::duration more) {
    waited += more;
}

std::size_t WorldLock::waiting() {
    const std::scoped_lock lock(mutex_);
    return waiting_.size();
}

void WorldLock::serving(std::uint64_t takenAs) {
    taken = takenAs;
}

void WorldLock::take(const std::string& client) {
    const auto start = Turns::Clock::now();
    std::unique_lock lock(mutex_);
    // `held_` is false only while nobody waits, since `giveBack` clears it just for an empty line,
    // so this shortcut overtakes no waiter.
    if (!held_) {
        held_ = true;
        return;
    }
    // The waiter lives on this thread's stack and `waiting_` holds only its address, so the thread
    // must stay here until `giveBack` has taken it out.
    Waiter waiter{client, {taken, came_++}};
    waiting_.push_back(&waiter);
    waiter.handedOn.wait(lock, [&waiter] { return waiter.granted; });
    waited += Turns::Clock::now() - start;
}

void WorldLock::giveBack() {
    const std::scoped_lock lock(mutex_);
    if (waiting_.empty()) {
        held_ = false;
        return;
    }
    // Each place is read once, since a charge on another thread meanwhile would leave a sort no order to keep.
    const auto now = Turns::Clock::now();
    std::vector<std::string_view> clients;
    clients.reserve(waiting_.size());
    for (const Waiter* waiter : waiting_) clients.push_back(waiter->client);
    const auto places = turns_.places(clients, now);
    std::vector<std::size_t> byPlace(waiting_.size());
    std::iota(byPlace.begin(), byPlace.end(), std::size_t{0});
    // Sorts indices into `waiting_`, which itself stays in order of arrival; level places fall to
    // the lower `taken`.
    std::ranges::sort(byPlace, {}, [&](std::size_t i) { return std::pair(places[i], waiting_[i]->taken); });
    const auto shareOf = [this](std::size_t i) { return Admission::shareOf(waiting_[i]->client); };
    // The lowest placed of those that would pass none of their share taken before them that has been passed enough:
    // the one of each share taken first passes none, so one always goes.
    const auto mayGo = [&](std::size_t at) {
        return std::ranges::none_of(waiting_, [&](const Waiter* other) {
            return other->passed >= kPassedAtMost && other->taken < waiting_[at]->taken &&
                   Admission::shareOf(other->client) == shareOf(at);
        });
    };
    // With a limit of 4, once a waiter taken 7th has been passed four times, those of its share
    // taken 8th or later are barred until it goes.
    const std::size_t chosen = *std::ranges::find_if(byPlace, mayGo);
    // Only within a share: a player goes before any of the nameless however often it comes.
    for (Waiter* other : waiting_) {
        if (other->taken < waiting_[chosen]->taken && Admission::shareOf(other->client) == shareOf(chosen)) {
            ++other->passed;
        }
    }
    const auto next = waiting_.begin() + static_cast<std::ptrdiff_t>(chosen);
    Waiter& granted = **next;
    // Erasing drops the pointer only; `granted` still refers to the waiter. `held_` stays true
    // through the hand-over, so a thread arriving now can't slip in first.
    waiting_.erase(next);
    granted.granted = true;
    // Under the mutex: once it is let go, the waiter may return, and its condition with it.
    granted.handedOn.notify_one();
}

} // namespace grelo::server
