#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/world.h"

namespace grelo {

/// The game's dice. The same seed gives the same run.
class Random final : public Service {
public:
    explicit Random(std::uint32_t seed = 1);
    ~Random() override;

    /// From `low` up to, but never, `high`; `low` when the range is empty.
    int range(int low, int high);
    float range(float low, float high);

private:
    struct Generator;
    std::unique_ptr<Generator> generator_;
};

inline Random& dice() {
    return world().service<Random>();
}

} // namespace grelo
