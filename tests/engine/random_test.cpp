/*
 * Compares the integers drawn by engine::Random, value by value, with those of the standard
 * library's Mersenne Twister and distribution for several seeds and ranges. A second test covers
 * what comes before the generator: queued results, which are used up first and clamped into the
 * range asked for.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct RangeCase {
    const char* name;
    int lo, hi;  // half-open
};

class RandomDraws : public ::testing::TestWithParam<RangeCase> {};

// The draws are the game's: the same seed gives the same blocks in every build. Here they are
// held to what GCC's std::uniform_int_distribution draws, which the desktop always drew.
TEST_P(RandomDraws, AreWhatGccsDistributionDraws) {
#ifndef __GLIBCXX__
    GTEST_SKIP() << "the reference is GCC's standard library";
#else
    const RangeCase& c = GetParam();
    for (uint64_t seed : {1ull, 7ull, 12345678901ull}) {
        engine::Random ours(seed);
        std::mt19937_64 gen(seed);
        // This distribution includes both ends, hence hi - 1: the range 0, 5 draws 0 to 4.
        std::uniform_int_distribution<int> dist(c.lo, c.hi - 1);
        // Both sides keep their state from draw to draw, so using one generator value too many
        // shows in later draws.
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(ours.range(c.lo, c.hi), dist(gen)) << "draw " << i;
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomDraws,
                         ::testing::Values(RangeCase{"Spawn", 0, 5}, RangeCase{"Pair", 0, 2},
                                           RangeCase{"Wide", 6, 33}, RangeCase{"Negative", -40, 17},
                                           RangeCase{"AllInts", INT32_MIN, INT32_MAX}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RandomTest, QueuedResultsComeFirstAndAreClampedIntoTheRange) {
    engine::Random r(42);
    r.queue(3);
    r.queue(99);
    // Asked for with the range 2, 5, so it comes out as 2, while 99 in the range 0, 5 becomes 4,
    // the last value inside.
    r.queue(-5);
    EXPECT_EQ(r.range(0, 5), 3);
    EXPECT_EQ(r.range(0, 5), 4);
    EXPECT_EQ(r.range(2, 5), 2);
    EXPECT_EQ(r.queued(), 0u);
    for (int i = 0; i < 200; ++i) {
        int v = r.range(1, 8);
        EXPECT_GE(v, 1);
        EXPECT_LT(v, 8);
    }
    EXPECT_EQ(r.range(3, 3), 3) << "an empty range answers its start";
    engine::Random a(7), b(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

}  // namespace
