/*
 * Draws whole and fractional numbers from one seeded Mersenne Twister.
 */
#include "engine/scene/random.h"

#include <random>

namespace grelo {

struct Random::Generator : std::mt19937 {
    using std::mt19937::mt19937;
};

Random::Random(std::uint32_t seed) : generator_(std::make_unique<Generator>(seed)) {}

Random::~Random() = default;

int Random::range(int low, int high) {
    // The distribution includes its upper bound, hence the minus one: range(1, 7) draws 1 to 6.
    return high <= low ? low : std::uniform_int_distribution(low, high - 1)(*generator_);
}

float Random::range(float low, float high) {
    return high <= low ? low : std::uniform_real_distribution(low, high)(*generator_);
}

} // namespace grelo
