/*
 * Checks rounding to the nearest integer with ties going to the even one, and the empty result for
 * a value with no 32-bit or 16-bit integer. The fit is judged after rounding: 32767.4 becomes
 * 32767 and has a value, while 32767.6 would become 32768 and has none.
 */
#include "platform/numeric.h"

#include <gtest/gtest.h>

#include <limits>

namespace tessaly {
namespace {

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
    const struct {
        double in;
        int32_t out;
    } cases[] = {
        {0.5, 0},     {1.5, 2},     {2.5, 2},     {-0.5, 0},    {-1.5, -2},
        {447.5, 448}, {0.49999, 0}, {0.50001, 1}, {-31.2, -31}, {2147483647.0, 2147483647}};
    for (const auto& c : cases) {
        ASSERT_TRUE(RoundHalfEven(c.in).has_value()) << c.in;
        EXPECT_EQ(*RoundHalfEven(c.in), c.out) << c.in;
    }
}

TEST(RoundHalfEven, NonFiniteAndHugeValuesHaveNoValue) {
    const double inf = std::numeric_limits<double>::infinity();
    // 2147483648 and -2147483649 are one unit outside the range and exact in a double.
    for (double v : {inf, -inf, std::numeric_limits<double>::quiet_NaN(), 1e30, -1e30, 2147483648.0,
                     -2147483649.0}) {
        EXPECT_FALSE(RoundHalfEven(v).has_value()) << v;
    }
    EXPECT_EQ(RoundHalfEven(-2147483648.0), std::numeric_limits<int32_t>::min());
}

TEST(RoundHalfEven16, NarrowsOnlyWhatFits) {
    EXPECT_EQ(RoundHalfEven16(32767.4), 32767);
    EXPECT_EQ(RoundHalfEven16(-32768.0), -32768);
    EXPECT_FALSE(RoundHalfEven16(32767.6).has_value());
    EXPECT_FALSE(RoundHalfEven16(-32769.0).has_value());
}

}  // namespace
}  // namespace tessaly
