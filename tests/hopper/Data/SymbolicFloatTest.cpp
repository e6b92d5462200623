/*
 * Checks how an amount held as a number plus a symbol index is normalised, compared, calculated
 * with and printed. A table of cases drives AutoTrimNumber, and the arithmetic tests then expect
 * sums and products to come back trimmed in the same way. The last test turns amounts into text
 * through a SymbolMap, whose positions are the symbol indices.
 */
#include "hopper/Data/SymbolicFloat.h"
#include "hopper/Data/SymbolMap.h"
#include "tests/support/EngineTest.h"

#include <cmath>
#include <limits>

namespace {

using Hopper::Data::SymbolicFloat;

struct TrimCase {
    float number;
    int digits;
    float expectedNumber;
    int expectedSymbol; // symbol added to the start symbol 1
};

class AutoTrimTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(AutoTrimTest, MovesWholeDigitStepsIntoTheSymbol) {
    const TrimCase& c = GetParam();
    // Starting at symbol 1 rather than 0 shows that trimming adds to the symbol already there.
    const SymbolicFloat out = SymbolicFloat::AutoTrimNumber(SymbolicFloat(1, c.number, c.digits));
    EXPECT_EQ(out.Symbol(), 1 + c.expectedSymbol);
    // NaN never equals itself, so the float comparison below would fail even for the right result.
    if (std::isnan(c.expectedNumber)) {
        EXPECT_TRUE(std::isnan(out.Number()));
    } else {
        EXPECT_FLOAT_EQ(out.Number(), c.expectedNumber);
    }
    EXPECT_EQ(out.Digits(), c.digits);
    // Normalising again changes nothing.
    EXPECT_EQ(SymbolicFloat::AutoTrimNumber(out).Symbol(), out.Symbol());
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// With 3 digits a step is 1000, taken while the number is at least that: 1234567 becomes 1234.567,
// then 1.234567, two symbols up. Negative, NaN and infinite numbers stay as they are, and so does
// a number with 0 digits, where dividing by a step of 1 would never shrink it.
INSTANTIATE_TEST_SUITE_P(Cases, AutoTrimTest,
                         ::testing::Values(TrimCase{12345, 3, 12.345f, 1}, TrimCase{999, 3, 999, 0},
                                           TrimCase{1000, 3, 1, 1}, TrimCase{999999, 3, 999.999f, 1},
                                           TrimCase{1234567, 3, 1.234567f, 2}, TrimCase{5, 3, 5, 0},
                                           TrimCase{0.5f, 3, 0.5f, 0}, TrimCase{0, 3, 0, 0},
                                           TrimCase{-12345, 3, -12345, 0}, TrimCase{kNaN, 3, kNaN, 0},
                                           TrimCase{kInf, 3, kInf, 0}, TrimCase{12345, 0, 12345, 0},
                                           TrimCase{3e38f, 3, 300, 12}));

TEST(SymbolicFloatTest, ComparesBySymbolThenNumber) {
    EXPECT_EQ(SymbolicFloat(2, 1, 3).CompareTo(SymbolicFloat(1, 999, 3)), 1);
    EXPECT_EQ(SymbolicFloat(1, 999, 3).CompareTo(SymbolicFloat(2, 1, 3)), -1);
    EXPECT_EQ(SymbolicFloat(1, 5, 3).CompareTo(SymbolicFloat(1, 5, 3)), 0);
    EXPECT_EQ(SymbolicFloat(1, 6, 3).CompareTo(SymbolicFloat(1, 5, 3)), 1);
}

TEST(SymbolicFloatTest, HowBigAndArithmeticUseTheRepresentedAmounts) {
    // 3 at symbol 2 is 3,000,000 and 1.5 at symbol 1 is 1,500, hence 2000.
    EXPECT_FLOAT_EQ(SymbolicFloat(2, 3, 3).HowBig(SymbolicFloat(1, 1.5f, 3)), 2000);
    EXPECT_FLOAT_EQ(SymbolicFloat(1, 3, 3).HowBig(SymbolicFloat(1, 1.5f, 3)), 2);

    const SymbolicFloat sum = SymbolicFloat(1, 999, 3) + SymbolicFloat(0, 1, 3); // 999K + 1
    EXPECT_EQ(sum.Symbol(), 1);
    EXPECT_FLOAT_EQ(sum.Number(), 999.001f);
    const SymbolicFloat carry = SymbolicFloat(1, 999, 3) + SymbolicFloat(1, 1, 3); // 1000K = 1M
    EXPECT_EQ(carry.Symbol(), 2);
    EXPECT_FLOAT_EQ(carry.Number(), 1);
    const SymbolicFloat difference = SymbolicFloat(2, 1, 3) - SymbolicFloat(1, 500, 3); // 1M - 500K
    EXPECT_FLOAT_EQ(difference.HowBig(SymbolicFloat(1, 500, 3)), 1);
    EXPECT_FLOAT_EQ((SymbolicFloat(0, 5, 3) - SymbolicFloat(1, 1, 3)).Number(), 0); // never below zero
    const SymbolicFloat product = SymbolicFloat(1, 600, 3) * 2.0f;
    EXPECT_EQ(product.Symbol(), 2);
    EXPECT_FLOAT_EQ(product.Number(), 1.2f);
    // Both sides are the same amount, so >= and <= must both hold; deciding by the raw symbols
    // would break the second.
    EXPECT_TRUE(SymbolicFloat(1, 1, 3) >= SymbolicFloat(0, 1000, 3));
    EXPECT_TRUE(SymbolicFloat(1, 1, 3) <= SymbolicFloat(0, 1000, 3));
    EXPECT_FALSE(SymbolicFloat(1, 1, 3) >= SymbolicFloat(0, 1001, 3));
}

class SymbolMapTest : public sdtest::EngineTest {};

TEST_F(SymbolMapTest, FormatsTwoDecimalsAndTheSuffix) {
    Hopper::Data::Symbol none(""), k("K"), m("M");
    Hopper::Data::SymbolMap map({&none, &k, &m});
    map.SetName("Money");
    EXPECT_EQ(map.GetSymbolizedValue(1.5f, 1), "1.50K");
    // The float nearest to 12.345 lies slightly above it, so two decimals give 12.35.
    EXPECT_EQ(map.GetSymbolizedValue(SymbolicFloat(2, 12.345f, 3)), "12.35M");
    EXPECT_EQ(map.GetSymbolizedValue(7, 0), "7.00");
    // Positions run from 0 to 2, so symbol 3 prints the bare number and logs a warning.
    EXPECT_EQ(map.GetSymbolizedValue(7, 3), "7.00");
    EXPECT_TRUE(log->Contains(engine::LogLevel::Warning, "Symbol map Money has no symbol 3"));
}

} // namespace
