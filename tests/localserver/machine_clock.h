#pragma once

#include <cstdint>

namespace grelo::server {

/// How a machine's clock reads a real moment: `lead` ahead within [`from`, `until`), where it is set right, and
/// `stepBack` behind from `steppedAt` on; a lead of 0 is a right clock.
struct MachineClock {
    std::int64_t lead = 0;
    std::int64_t from = 0;
    std::int64_t until = 0;
    std::int64_t stepBack = 0;
    std::int64_t steppedAt = 0;

    std::int64_t reads(std::int64_t real) const {
        if (real >= from && real < until) return real + lead;
        return stepBack != 0 && real >= steppedAt ? real - stepBack : real;
    }
};

} // namespace grelo::server
