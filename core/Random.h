// The program's one uniform random generator, seeded once at start-up (tests seed it themselves).
#pragma once

#include <cstdint>

// A whole number from 0 to n - 1; 0 when n <= 0.
int Random(int n);
// A number in [0, 1).
double RandomFloat();
void RandomSeed(std::uint64_t seed);
