#pragma once

#include <chrono>

#include "engine/scene/world.h"

namespace grelo {

/// The device's calendar clock. Unlike game time it runs on in the background.
class Clock : public Service {
public:
    using Time = std::chrono::sys_time<std::chrono::milliseconds>;

    virtual Time now() const = 0;
    /// Local time minus universal time.
    virtual std::chrono::seconds utcOffset() const;
};

class SystemClock final : public Clock {
public:
    Time now() const override;
};

/// Moves with game time, and otherwise only when told, so that a run can be repeated and hurried.
class SteppedClock final : public Clock {
public:
    explicit SteppedClock(Time start) : start_(start) {}

    Time now() const override;
    void advance(std::chrono::milliseconds amount) { start_ += amount; }

private:
    Time start_;
};

inline Clock& deviceClock() {
    return world().service<Clock>();
}

} // namespace grelo
