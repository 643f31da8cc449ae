// The currency type: parsing and formatting, the rounding methods, products.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/winsys/money.h"

using winsys::Currency;
using winsys::Rounding;

// Checks the currency type, a signed 64-bit count of ten-thousandths in which 1,234.5 is raw
// 12345000. Amounts mostly come in through Parse, which gives no value for text that is no number
// or lies out of range, and results are compared as raw counts or as formatted text. The rounding
// methods and the checked products run from tables.
TEST(Money, ParseAndFormat) {
    EXPECT_EQ(Currency::Parse("1,234.5")->raw(), 12345000);
    // This is half of the smallest unit: HalfUp takes -0.5 away from zero to -1, and HalfEven
    // below takes 0.5 to the even 0.
    EXPECT_EQ(Currency::Parse("-0.00005", Rounding::HalfUp)->raw(), -1);
    EXPECT_EQ(Currency::Parse("0.00005", Rounding::HalfEven)->raw(), 0);
    EXPECT_FALSE(Currency::Parse("12a").has_value());
    EXPECT_FALSE(Currency::Parse("").has_value());
    EXPECT_FALSE(Currency::Parse(".").has_value());
    EXPECT_EQ(Currency::Parse("3000")->ToString(2), "3000.00");
    EXPECT_EQ(Currency::FromDouble(0.1).raw(), 1000);
    EXPECT_EQ(Currency::Parse("-12.3400")->ToPlainString(), "-12.34");
}

TEST(Money, RoundingMethods) {
    // 2.345 and 2.355 are held exactly, as 23450 and 23550, so they are true ties; HalfEven goes
    // to the even digit, down to 2.34 and up to 2.36.
    struct Case { const char* v; Rounding r; const char* out; } cases[] = {
        {"2.345", Rounding::HalfUp, "2.35"},   {"2.345", Rounding::HalfDown, "2.34"},
        {"2.345", Rounding::HalfEven, "2.34"}, {"2.355", Rounding::HalfEven, "2.36"},
        {"-2.345", Rounding::HalfUp, "-2.35"}, {"2.349", Rounding::Truncate, "2.34"},
        {"2.341", Rounding::Ceiling, "2.35"},  {"-2.341", Rounding::Floor, "-2.35"},
    };
    for (auto& c : cases)
        EXPECT_EQ(Currency::Parse(c.v)->ToString(2, c.r), c.out) << c.v;
}

TEST(Money, ProductsKeepFourDecimals) {
    Currency income = *Currency::Parse("8000");
    Currency rate = *Currency::Parse("0.03");
    EXPECT_EQ((income - Currency::FromInt(5000)).Mul(rate).ToString(2), "90.00");
    EXPECT_EQ(Currency::Parse("1")->Div(Currency::FromInt(3)).raw(), 3333);
    // Dividing by zero gives zero, not an error.
    EXPECT_EQ(Currency::FromInt(1).Div(Currency()).raw(), 0);
}

TEST(Money, OutOfRangeIsRefusedNotWrapped) {
    // INT64_MAX as an amount; one unit more is refused.
    EXPECT_TRUE(Currency::Parse("922337203685477.5807").has_value());
    EXPECT_FALSE(Currency::Parse("922337203685477.5808").has_value());
    EXPECT_FALSE(Currency::Parse("-922337203685478").has_value());
    EXPECT_FALSE(Currency::Parse("99999999999999999999").has_value());
    EXPECT_EQ(Currency::Parse("9999999999999.9999")->ToString(4), "9999999999999.9999");
    EXPECT_FALSE(Currency::TryFromDouble(1e20).has_value());
    // Zero stands for out of range here; TryFromDouble tells it from a real zero.
    EXPECT_EQ(Currency::FromDouble(1e20).raw(), 0);
    EXPECT_EQ(Currency::TryFromDouble(12.5)->raw(), 125000);
}

TEST(Money, CheckedArithmeticRefusesWhatLeavesTheRange) {
    const Currency max = Currency::FromRaw(INT64_MAX), min = Currency::FromRaw(INT64_MIN);
    struct MulCase {
        const char* amount;
        int64_t n;
        const char* product;   // nullptr: out of range
    };
    // 100000000 is raw 10^12, so times 9223372 it is 9.223372 × 10^18, just under INT64_MAX (about
    // 9.223372037 × 10^18); one more passes it.
    const MulCase muls[] = {
        {"12.3456", 1000, "12345.6"},
        {"100000000", 9223372, "922337200000000"},
        {"100000000", 9223373, nullptr},             // 922,337,300,000,000 is past the bound
        {"100000000", 18446745, nullptr},            // would wrap to 92,629,044.8384
        {"-100000000", 9223372, "-922337200000000"},
        {"100000000", -18446745, nullptr},
        {"0", INT64_MAX, "0"},
    };
    for (const auto& c : muls) {
        auto got = Currency::Parse(c.amount)->CheckedMul(c.n);
        if (c.product) {
            ASSERT_TRUE(got.has_value()) << c.amount << " × " << c.n;
            EXPECT_EQ(*got, *Currency::Parse(c.product)) << c.amount << " × " << c.n;
        } else {
            EXPECT_FALSE(got.has_value()) << c.amount << " × " << c.n;
        }
    }
    EXPECT_EQ(max.CheckedAdd(Currency()), max);
    EXPECT_FALSE(max.CheckedAdd(Currency::FromRaw(1)).has_value());
    EXPECT_EQ(min.CheckedAdd(max), Currency::FromRaw(-1));
    EXPECT_FALSE(min.CheckedSub(Currency::FromRaw(1)).has_value());
    // 0 minus INT64_MIN is 2^63, one past INT64_MAX.
    EXPECT_FALSE(Currency().CheckedSub(min).has_value());
    EXPECT_EQ(Currency::FromInt(5).CheckedSub(Currency::FromInt(7)), Currency::FromInt(-2));
}
