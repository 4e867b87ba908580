/*
 * Checks the generator's range, that seeds 1 and 2 start differently, and that copies continue
 * alike.
 */
#include "platform/random.h"

#include <gtest/gtest.h>

#include "game/puzzle.h"

namespace tessaly {
namespace {

TEST(Random, StaysInTheHalfOpenUnitInterval) {
    Random random(12345);
    double lowest = 1.0;
    double highest = 0.0;
    // With this many draws, landing near both ends is practically certain for a uniform generator.
    for (int i = 0; i < 200000; ++i) {
        const double r = random.Next();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    // Uniform enough to reach both ends of the interval.
    EXPECT_LT(lowest, 0.001);
    EXPECT_GT(highest, 0.999);
}

TEST(Random, ACopyDealsTheSameBoard) {
    Random random = Random::SeededFromClock();
    // Advancing first means the copy has to carry the current position, not merely the seed, to
    // deal the same board.
    random.Next();
    Random copy = random;
    BoardState a;
    BoardState b;
    const Settings settings{0, 6, 6, 6};
    NewGame(a, settings, random);
    NewGame(b, settings, copy);
    EXPECT_EQ(a.Kind, b.Kind);
    EXPECT_EQ(a.Num, b.Num);
    EXPECT_EQ(a.Ans, b.Ans);
}

TEST(Random, DifferentSeedsGiveDifferentStreams) {
    Random a(1);
    Random b(2);
    EXPECT_NE(a.Next(), b.Next());
}

}  // namespace
}  // namespace tessaly
