/*
 * Checks the text that numbers are written as, first against tables of expected words and then,
 * for reals, against a second conversion. The tables pin rounding, the switch to an exponent and
 * the ends of the integer range. For the comparison, one function gathers edge values, evenly
 * spaced ones and random ones, and the test formats each with both signs through both conversions,
 * counting the differences.
 */
#include "format.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string_view>
#include <vector>

#include "general_format.h"

namespace {

struct RealCase {
    real value;
    const char* text;
};

// Ties in the sixth digit go to the even one: 12345.25 gives 12345.2 and 12345.75 gives 12345.8.
// Rounding comes before the choice of form, so 999999.5 becomes 1e+06. A negative zero loses its
// sign.
const RealCase real_cases[] = {
    {85.5f, "85.5"},
    {90.0f, "90"},
    {24.0f / 7.0f, "3.42857"},
    {2.0f / 3.0f, "0.666667"},
    {1.0f / 3.0f, "0.333333"},
    {0.05f, "0.05"},
    {0.0001f, "0.0001"},
    {0.00009999f, "9.999e-05"},
    {0.00001f, "1e-05"},
    {123456.0f, "123456"},
    {999999.0f, "999999"},
    {999999.5f, "1e+06"},
    {1234567.0f, "1.23457e+06"},
    {1000000.0f, "1e+06"},
    {-99.0f, "-99"},
    {100000.5f, "100000"},
    {12345.25f, "12345.2"},
    {12345.75f, "12345.8"},
    {89.99999f, "90"},
    {FLT_MAX, "3.40282e+38"},
    {-FLT_MAX, "-3.40282e+38"},
    {1.40129846e-45f, "1.4013e-45"},
    {0.0f, "0"},
    {-0.0f, "0"},
    {-0.5f, "-0.5"},
    {3.42857146f, "3.42857"},
    {107.5f, "107.5"},
};

TEST(FormatReal, GeneralFormatWithSixSignificantDigits)
{
    for (const RealCase& c : real_cases) {
        char buffer[number_text_size];
        EXPECT_EQ(format_real(c.value, buffer), c.text) << "value " << c.value;
    }
}

// Values across and around the range from 10^-4 to 10^6 that the exact six-digit path serves: every value
// near each power of ten and each tie of the sixth digit's rounding that is a single-precision value, a
// walk through the range's bit patterns, and random values of every magnitude. Every value of the range
// is compared by the slow test in format_fixed_test.cpp.
std::vector<real> values_to_compare()
{
    std::vector<real> values;
    // Neighbouring bit patterns of one sign are neighbouring values, so a center and 64 steps give
    // 129 consecutive values. The sum is made in 64 bits so that a negative step is a plain
    // subtraction.
    auto around = [&values](real center, int steps) {
        for (int step = -steps; step <= steps; ++step) {
            auto bits = static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(center)) + step;
            values.push_back(std::bit_cast<real>(static_cast<std::uint32_t>(bits)));
        }
    };
    for (int power = -6; power <= 7; ++power)
        around(static_cast<real>(std::pow(10.0, power)), 64);
    // Halfway between two six-digit decimals, exactly: 100000.5, 12345.25 and the like.
    for (std::uint32_t digits = 100'000; digits < 1'000'000; digits += 997)
        for (int scale = 0; scale < 4; ++scale)
            around(static_cast<real>((digits + 0.5) / std::pow(10.0, scale)), 2);
    // Positive values sort as their bit patterns do, so the loop climbs from just below the range
    // to just above it, taking about 69,000 values.
    const auto first = std::bit_cast<std::uint32_t>(0.9e-4f), last = std::bit_cast<std::uint32_t>(1.1e6f);
    for (std::uint32_t bits = first; bits <= last; bits += 4099)
        values.push_back(std::bit_cast<real>(bits));
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 random(20261224);
    for (int i = 0; i < 100'000; ++i) {
        auto bits = static_cast<std::uint32_t>(random());
        real value = std::bit_cast<real>(bits);
        // Random bits may also spell an infinity or a NaN, which are left out.
        if (std::isfinite(value))
            values.push_back(value);
    }
    return values;
}

TEST(FormatReal, SameAsTheGeneralConversion)
{
    std::size_t differ = 0;
    for (real value : values_to_compare()) {
        for (real signed_value : {value, -value}) {
            char buffer[number_text_size];
            char general[general_text_size];
            std::string_view expected = general_text(signed_value, general);
            std::string_view text = format_real(signed_value, buffer);
            // Only a mismatch raises the count; the first ten are reported and the rest just
            // counted.
            if (text != expected && ++differ <= 10)
                ADD_FAILURE() << "bits " << std::hex << std::bit_cast<std::uint32_t>(signed_value) << ": " << text
                              << " instead of " << expected;
        }
    }
    EXPECT_EQ(differ, 0u);
}

struct IntegerCase {
    integer value;
    const char* text;
};

// Both ends of the 16-bit range are here; -32768 has no positive counterpart within it.
const IntegerCase integer_cases[] = {
    {0, "0"}, {7, "7"}, {85, "85"}, {-5, "-5"}, {32767, "32767"}, {-32768, "-32768"}, {101, "101"},
};

TEST(FormatInteger, PlainDecimal)
{
    for (const IntegerCase& c : integer_cases) {
        char buffer[number_text_size];
        EXPECT_EQ(format_integer(c.value, buffer), c.text) << "value " << c.value;
    }
}

}  // namespace
