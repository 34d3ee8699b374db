/*
 * Runs work with its exceptions caught and noted, and spreads numbered work over threads that draw
 * from one shared counter.
 */
#include "bake/report.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace grelo::bake {

bool Report::attempt(const std::string& place, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        // Only the insertion is locked, so work on several threads runs side by side. The set
        // keeps one copy of equal messages and sorts them.
        const std::scoped_lock lock(mutex_);
        errors_.insert(fmt::format("{}: error: {}", place, error.what()));
        return false;
    }
}

void parallelFor(std::size_t count, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next = 0;
    // Declared after `next`, so the threads are joined before the counter they use is destroyed.
    std::vector<std::jthread> workers;
    // `hardware_concurrency` may return 0, hence the minimum of one; a count of 0 starts no
    // thread.
    while (workers.size() < std::min<std::size_t>(count, std::max(1u, std::thread::hardware_concurrency()))) {
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < count; i = next++) work(i);
        });
    }
}

} // namespace grelo::bake
