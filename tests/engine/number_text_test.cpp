// The number texts the browser build makes without floating-point to_chars must be exactly the
// desktop's: stored preferences and the money shown are written with them on both.
#include <charconv>
#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "engine/NumberText.h"

namespace {

using engine::NumberText;

// An empty pack calls the plain overload, which picks the shorter of fixed and scientific; passing
// std::chars_format::fixed forbids the exponent.
template <typename T, typename... Format>
std::string ToChars(T value, Format... format)
{
    // Fixed notation sets the size: 5e-324 alone takes 326 characters, and the largest double has
    // 309 digits.
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format...);
    // to_chars writes no terminating zero, so the end of the text comes from result.ptr.
    return std::string(buffer, result.ptr);
}

// Shortest is compared for the float only, Fixed for both widths. EXPECT rather than ASSERT lets
// the remaining values run after a mismatch, each printed with its failure.
void ExpectSameAsToChars(float f, double d)
{
    EXPECT_EQ(NumberText::Shortest(f), ToChars(f)) << f;
    EXPECT_EQ(NumberText::Fixed(f), ToChars(f, std::chars_format::fixed)) << f;
    EXPECT_EQ(NumberText::Fixed(d), ToChars(d, std::chars_format::fixed)) << d;
}

TEST(NumberText, WritesWhatToCharsWrites)
{
    // Edges of both widths: 5e-324 is the smallest double and becomes 0 as a float, 1e-45 rounds
    // to the smallest float, and -0.0 must keep its sign.
    const double cases[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            0.1,
                            0.5,
                            12.5,
                            100.0,
                            1e7,
                            1.25e-7,
                            3e20,
                            123456789.0,
                            0.000123,
                            1e-45,
                            3.4028234663852886e38,
                            1.7976931348623157e308,
                            5e-324,
                            0.30000000000000004,
                            9.99,
                            1000000.0,
                            1e15,
                            1e16,
                            1e21,
                            2.5e-5};
    for (double value : cases) ExpectSameAsToChars(float(value), value);

    // The fixed seed repeats the same draws on every run, so a failure can be reproduced.
    std::mt19937_64 random(20261231);
    // Exponents this low also reach subnormal floats, which begin below about 1.2e-38.
    std::uniform_int_distribution<int> exponent(-40, 38);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    for (int i = 0; i < 5000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        ExpectSameAsToChars(float(value), value);
    }
    // Money amounts as the servers send them: cents.
    for (int cents = 0; cents < 2000; ++cents) ExpectSameAsToChars(float(cents) / 100.0f, cents / 100.0);
}

TEST(NumberText, NonFiniteValuesReadAsToCharsWritesThem)
{
    // Comparing texts rather than numbers lets NaN match itself and makes the sign of a negated
    // NaN count.
    for (double value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()})
        ExpectSameAsToChars(float(value), value);
}

}  // namespace
