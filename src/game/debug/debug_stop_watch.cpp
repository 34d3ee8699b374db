/*
 * Measures time with pausable stopwatches, one for each DSWType below MAX, shared through a
 * singleton. A watch adds up finished stretches in banked and, while it runs, counts the current
 * stretch from since.
 */
#include "game/debug/debug_stop_watch.h"

#include "engine/base/log.h"
#include "game/core/singleton.h"

namespace grelo {

DebugStopWatch& DebugStopWatch::Instance() {
    return Singleton<DebugStopWatch>::Instance();
}

// With 300 ms banked and a start 200 ms ago this gives 500 ms.
std::chrono::milliseconds DebugStopWatch::Watch::elapsed() const {
    return running ? banked + (deviceClock().now() - since) : banked;
}

void DebugStopWatch::Start(DSWType type, std::string_view comment) {
    if (!valid(type)) return;
    Watch& watch = watches_[static_cast<std::size_t>(type)];
    // Starting a running watch leaves since alone, so no time is lost; the comment is still
    // reported.
    if (!watch.running) {
        watch.since = deviceClock().now();
        watch.running = true;
    }
    report(type, comment);
}

void DebugStopWatch::Stop(DSWType type, std::string_view comment) {
    if (!valid(type)) return;
    Watch& watch = watches_[static_cast<std::size_t>(type)];
    // The sum must be taken before running is cleared, or the current stretch would be dropped.
    // Stopping a stopped watch changes nothing.
    watch.banked = watch.elapsed();
    watch.running = false;
    report(type, comment);
}

void DebugStopWatch::Reset(DSWType type) {
    if (!valid(type)) return;
    watches_[static_cast<std::size_t>(type)] = {};
}

std::int64_t DebugStopWatch::elapsedMilliseconds(DSWType type) const {
    return valid(type) ? watches_[static_cast<std::size_t>(type)].elapsed().count() : 0;
}

bool DebugStopWatch::isRunning(DSWType type) const {
    return valid(type) && watches_[static_cast<std::size_t>(type)].running;
}

void DebugStopWatch::report(DSWType type, std::string_view comment) const {
    if (comment.empty()) return;
    log::debug("stopwatch {} {}: {} ms", static_cast<int>(type), comment, elapsedMilliseconds(type));
}

} // namespace grelo
