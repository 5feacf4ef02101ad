// Random: range in either order, ends half as likely as inner values, ranges at the int limits.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <vector>

#include "game/core/Random.h"

namespace {

// The first get() seeds from the clock; after it, srand48 makes the sequence repeatable.
void seedForTest(long seed) {
    // The value is thrown away. Without this call the clock seeding would happen inside the test
    // and overwrite the fixed seed.
    Random::get(0, 1);
    srand48(seed);
}

TEST(Random, BothOrdersDrawTheSameSequenceFromTheSameRange) {
    seedForTest(12345);
    std::vector<int> forward;
    for (int i = 0; i < 2000; ++i) forward.push_back(Random::get(1, 5));
    // Seeding again directly is enough here, because the clock seeding is already spent.
    srand48(12345);
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) {
        int value = Random::get(5, 1);
        ASSERT_EQ(value, forward[i]) << "draw " << i;
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 5);
        ++seen[value];
    }
    // The ends 1 and 5 each have a chance of 1/8, about 250 of the 2000 draws, so all five values
    // turn up.
    EXPECT_EQ(seen.size(), 5u);
}

TEST(Random, SingleArgumentDrawsFromZero) {
    seedForTest(99);
    std::map<int, int> seen;
    for (int i = 0; i < 1000; ++i) ++seen[Random::get(-3)];
    // The map is sorted, so its first and last keys are the smallest and largest values drawn.
    EXPECT_EQ(seen.begin()->first, -3);
    EXPECT_EQ(seen.rbegin()->first, 0);
    EXPECT_EQ(seen.size(), 4u);
}

TEST(Random, EmptyRangeReturnsItsValue) {
    for (int a : {0, -3, 42, INT_MAX, INT_MIN}) {
        for (int i = 0; i < 20; ++i) ASSERT_EQ(Random::get(a, a), a);
    }
}

TEST(Random, EndsAreHalfAsLikelyAsInnerValues) {
    seedForTest(2024);
    const int draws = 40000;
    int ones = 0;
    // Each draw is 0 or 1, so the sum counts the ones. This range has no inner values, and its two
    // ends share the chance equally.
    for (int i = 0; i < draws; ++i) ones += Random::get(0, 1);
    EXPECT_NEAR(ones / double(draws), 0.5, 0.02);

    int counts[3] = {0, 0, 0};
    for (int i = 0; i < draws; ++i) ++counts[Random::get(0, 2)];
    // The shares match rounding a uniform point between 0 and 2 to the nearest integer: 1 gets a
    // stretch of length 1, the ends half of that. The tolerance is at least eight standard
    // deviations at 40000 draws.
    EXPECT_NEAR(counts[0] / double(draws), 0.25, 0.02);
    EXPECT_NEAR(counts[1] / double(draws), 0.50, 0.02);
    EXPECT_NEAR(counts[2] / double(draws), 0.25, 0.02);
}

TEST(Random, RangesAtTheIntLimitsStayInRange) {
    seedForTest(7);
    struct Range {
        int lo, hi;
    };
    // The width of INT_MIN to INT_MAX does not fit in an int, so a plain hi - lo would overflow.
    for (Range r : {Range{INT_MAX - 100, INT_MAX}, Range{INT_MIN, INT_MIN + 100}, Range{INT_MIN, INT_MAX},
                    Range{0, INT_MAX}}) {
        for (int i = 0; i < 500; ++i) {
            int value = Random::get(r.hi, r.lo);
            ASSERT_GE(value, r.lo);
            ASSERT_LE(value, r.hi);
        }
    }
}

}  // namespace
