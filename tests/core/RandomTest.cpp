/*
 * Checks that the generator behind Random and RandomFloat restarts from its seed and that both
 * keep to half-open ranges.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Random.h"

namespace {

TEST(Random, SameSeedSameSequence) {
    auto draw = [](std::uint64_t seed) {
        RandomSeed(seed);
        std::vector<int> values;
        for (int i = 0; i < 50; ++i)
            values.push_back(Random(1000));
        return values;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST(Random, StaysInRangeAndReachesBothEnds) {
    RandomSeed(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random(5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        sawLow |= v == 0;
        sawHigh |= v == 4;
        double f = RandomFloat();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // A limit of 1 leaves 0 as the only value in range; limits of zero and below must give 0 too.
    for (int n : {1, 0, -3})
        EXPECT_EQ(Random(n), 0) << n;
}

} // namespace
