#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string_view>

#include "engine/scene/clock.h"

namespace grelo {

enum class DSWType { NORMAL, PART, MAX };

/// Two stopwatches for timing a stretch of the game by hand while developing; nothing calls them in a build.
/// A type at or above MAX is ignored. A comment sends the time so far to the debug log.
class DebugStopWatch {
public:
    static DebugStopWatch& Instance();

    void Start(DSWType type, std::string_view comment);
    void Stop(DSWType type, std::string_view comment);
    /// Zeroes the watch and stops it.
    void Reset(DSWType type);

    std::int64_t elapsedMilliseconds(DSWType type) const;
    bool isRunning(DSWType type) const;

private:
    struct Watch {
        std::chrono::milliseconds banked{0};
        Clock::Time since{};
        bool running = false;

        std::chrono::milliseconds elapsed() const;
    };

    static bool valid(DSWType type) { return type >= DSWType::NORMAL && type < DSWType::MAX; }
    void report(DSWType type, std::string_view comment) const;

    std::array<Watch, static_cast<std::size_t>(DSWType::MAX)> watches_{};
};

} // namespace grelo
