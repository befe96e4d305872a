/*
 * Serves random numbers from one shared Mersenne Twister with a fixed starting seed, so the same
 * calls after the same seed repeat.
 */
#include "core/Random.h"

#include <random>

namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 generator{0x5EED5EEDULL};
    return generator;
}
} // namespace

int Random(int n) {
    if (n <= 0) return 0;
    return int(std::uniform_int_distribution<int>(0, n - 1)(Generator()));
}

double RandomFloat() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(Generator());
}

void RandomSeed(std::uint64_t seed) {
    Generator().seed(seed);
}
