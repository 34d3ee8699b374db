#include "localserver/turns.h"

#include <algorithm>
#include <cmath>

namespace grelo::server {

double Turns::decayed(const Use& use, Clock::time_point now) {
    const std::chrono::duration<double> since = now - use.at;
    return use.seconds * std::exp2(-since.count() / std::chrono::duration<double>(kHalfLife).count());
}

double Turns::standing(const std::string& client) const {
    const std::scoped_lock lock(mutex_);
    const auto found = uses_.find(client);
    return found == uses_.end() ? 0 : decayed(found->second, Clock::now());
}

void Turns::charge(const std::string& client, Clock::duration cost) {
    const auto now = Clock::now();
    const std::scoped_lock lock(mutex_);
    Use& use = uses_[client];
    use = {decayed(use, now) + std::chrono::duration<double>(cost).count(), now};
    if (uses_.size() < sweepAt_) return;
    // A use worn down to a microsecond is as good as none, and the table must not grow with every client ever seen.
    std::erase_if(uses_, [now](const auto& entry) { return decayed(entry.second, now) < 1e-6; });
    sweepAt_ = std::max<std::size_t>(1024, uses_.size() * 2);
}

void WorldLock::take(const std::string& client) {
    std::unique_lock lock(mutex_);
    if (!held_) {
        held_ = true;
        return;
    }
    Waiter waiter{client};
    waiting_.push_back(&waiter);
    handedOn_.wait(lock, [&waiter] { return waiter.granted; });
}

void WorldLock::giveBack() {
    const std::scoped_lock lock(mutex_);
    if (waiting_.empty()) {
        held_ = false;
        return;
    }
    // The first of the lowest, so that those who stand level keep their order.
    const auto next = std::ranges::min_element(
        waiting_, {}, [this](const Waiter* waiter) { return turns_.standing(waiter->client); });
    (*next)->granted = true;
    waiting_.erase(next);
    handedOn_.notify_all();
}

} // namespace grelo::server
