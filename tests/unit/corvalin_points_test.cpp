#include "points.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>      // std::bit_cast
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

// A value exactly, as a sign and a whole number of the smallest single-precision steps (2^-149). A
// single-precision value times a 16-bit integer stays below 2^(24 + 15 + 254): five 64-bit words hold
// that and the sum of two of them.
struct Exact {
    bool negative = false;
    std::array<std::uint64_t, 5> words{};

    // The value of `magnitude` x 2^`shift` steps.
    static Exact of(bool negative, std::uint64_t magnitude, int shift)
    {
        Exact value;
        value.negative = negative;
        std::size_t word = static_cast<std::size_t>(shift / 64);
        int bit = shift % 64;
        value.words[word] = magnitude << bit;
        if (bit != 0 && word + 1 < value.words.size())
            value.words[word + 1] = magnitude >> (64 - bit);
        return value;
    }

    bool is_zero() const
    {
        for (std::uint64_t word : words) {
            if (word != 0)
                return false;
        }
        return true;
    }

    bool bit(int at) const { return (words[static_cast<std::size_t>(at / 64)] >> (at % 64)) & 1; }

    int top_bit() const
    {
        for (int word = static_cast<int>(words.size()) - 1; word >= 0; --word) {
            std::uint64_t w = words[static_cast<std::size_t>(word)];
            if (w != 0)
                return word * 64 + 63 - std::countl_zero(w);
        }
        return -1;
    }

    bool any_below(int at) const
    {
        for (int b = 0; b < at; ++b) {
            if (bit(b))
                return true;
        }
        return false;
    }

    // The 24 or fewer bits from `low` up, as a number.
    std::uint64_t bits_from(int low, int count) const
    {
        std::uint64_t result = 0;
        for (int b = count - 1; b >= 0; --b)
            result = result << 1 | (bit(low + b) ? 1 : 0);
        return result;
    }
};

bool less_in_magnitude(const Exact& a, const Exact& b)
{
    for (std::size_t word = a.words.size(); word-- > 0;) {
        if (a.words[word] != b.words[word])
            return a.words[word] < b.words[word];
    }
    return false;
}

Exact sum(const Exact& a, const Exact& b)
{
    Exact result;
    if (a.negative == b.negative) {
        result.negative = a.negative;
        std::uint64_t carry = 0;
        for (std::size_t word = 0; word < a.words.size(); ++word) {
            std::uint64_t partial = a.words[word] + carry;
            carry = partial < carry ? 1 : 0;
            result.words[word] = partial + b.words[word];
            carry += result.words[word] < partial ? 1 : 0;
        }
        return result;
    }
    const Exact& larger = less_in_magnitude(a, b) ? b : a;
    const Exact& smaller = less_in_magnitude(a, b) ? a : b;
    result.negative = larger.negative;
    std::uint64_t borrow = 0;
    for (std::size_t word = 0; word < a.words.size(); ++word) {
        std::uint64_t subtrahend = smaller.words[word] + borrow;
        borrow = (subtrahend < borrow || larger.words[word] < subtrahend) ? 1 : 0;
        result.words[word] = larger.words[word] - subtrahend;
    }
    return result;
}

// A finite single-precision value exactly, times `factor`.
Exact exactly(float value, std::int64_t factor)
{
    auto bits = std::bit_cast<std::uint32_t>(value);
    std::uint32_t exponent = bits >> 23 & 0xff;
    std::uint64_t significand = bits & 0x7fffff;
    int shift = 0;
    if (exponent != 0) {
        significand |= 0x800000;
        shift = static_cast<int>(exponent) - 1;
    }
    bool negative = (bits >> 31 != 0) != (factor < 0);
    std::uint64_t magnitude = factor < 0 ? static_cast<std::uint64_t>(-factor) : static_cast<std::uint64_t>(factor);
    return Exact::of(negative, significand * magnitude, shift);
}

// `total` + `points` x `hours` rounded once to nearest, ties to even, then held within the range.
float expected_total(float total, std::int16_t points, float hours)
{
    Exact product = exactly(hours, points);
    Exact exact = sum(exactly(total, 1), product);
    if (exact.is_zero()) {
        // An exact zero is negative only as the sum of two negative zeros.
        bool negative = std::signbit(total) && product.negative;
        return negative ? -0.0f : 0.0f;
    }
    int top = exact.top_bit();
    double magnitude;
    if (top <= 23) {
        magnitude = std::ldexp(static_cast<double>(exact.bits_from(0, 24)), -149);
    } else {
        int low = top - 23;
        std::uint64_t kept = exact.bits_from(low, 24);
        bool half = exact.bit(low - 1);
        if (half && (exact.any_below(low - 1) || (kept & 1) != 0))
            ++kept;
        magnitude = std::ldexp(static_cast<double>(kept), low - 149);
    }
    float held = magnitude > FLT_MAX ? FLT_MAX : static_cast<float>(magnitude);
    return exact.negative ? -held : held;
}

struct Triple {
    float total;
    std::int16_t points;
    float hours;
};

void PrintTo(const Triple& t, std::ostream* os)
{
    *os << std::hexfloat << t.total << " + " << t.points << " x " << t.hours << std::defaultfloat;
}

void expect_rounded_once(const Triple& t)
{
    float got = points_total(t.total, t.points, t.hours);
    float expected = expected_total(t.total, t.points, t.hours);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected))
        << testing::PrintToString(t) << ": got " << std::hexfloat << got << ", expected " << expected;
}

// The checker itself, on sums whose rounding is known.
TEST(PointsTotalChecker, RoundsToNearestEven)
{
    EXPECT_EQ(expected_total(1.0f, 1, 1.0f), 2.0f);
    EXPECT_EQ(expected_total(0.0f, 3, 0.1f), 0.3f);               // 3 x 0.1f rounded once: 0.3f
    EXPECT_EQ(expected_total(1.0f, 1, 0x1p-24f), 1.0f);           // a tie goes to the even 1
    EXPECT_EQ(expected_total(0x1.000002p0f, 1, 0x1p-24f), 0x1.000004p0f);  // and up to the even neighbour
    EXPECT_EQ(expected_total(1.0f, 1, 0x1.000002p-24f), 0x1.000002p0f);    // past the tie: up
    EXPECT_EQ(expected_total(1.0f, -1, 0x1p-25f), 1.0f);                   // a tie below 1 goes to the even 1
    EXPECT_EQ(expected_total(1.0f, -1, 0x1.000002p-25f), 0x1.fffffep-1f);  // past it: down
    EXPECT_EQ(expected_total(FLT_MAX, 4, FLT_MAX), FLT_MAX);
    EXPECT_EQ(expected_total(-FLT_MAX, 1, -FLT_MAX), -FLT_MAX);
    EXPECT_EQ(expected_total(0x1p-149f, 1, 0x1p-149f), 0x1p-148f);
    EXPECT_TRUE(std::signbit(expected_total(-0.0f, 0, -0.0f)));
    EXPECT_FALSE(std::signbit(expected_total(1.0f, -1, 1.0f)));
}

// Sums that a fused multiply-add of some C libraries, or a product rounded on its own, gets wrong.
TEST(PointsTotal, RoundsOnceAtKnownCases)
{
    const Triple cases[] = {
        {100.2f, 3, 33381.3f},                        // 33381.3 hours B, then 6.2 hours B: 100163
        {0.0f, 3, 33381.3f},
        {50809.0f, 3, 27424.17f},                     // 12678 hours A, then 27424.17 hours B: 132985
        {1.0f, 1, 0x1p-24f},                          // ties
        {0x1.000002p0f, 1, 0x1p-24f},
        {1.0f, 1, 0x1.000002p-24f},
        {0x1p24f, 1, 1.0f},
        {0x1p24f, 3, 0x1.000002p0f},
        {0x1.fffffep127f, 4, 0x1.fffffep127f},        // beyond the range: held
        {-0x1.fffffep127f, 4, -0x1.fffffep127f},
        {0x1.fffffep127f, 1, 0x1p103f},               // a tie at the top rounds to infinity: held
        {0x1.fffffep127f, 1, 0x1.fffffep102f},        // just below that tie
        {0x1p-149f, 1, 0x1p-149f},                    // subnormal
        {0x1p-126f, -1, 0x1p-149f},
        {-0.0f, 0, -0.0f},                            // zeros and their signs
        {0.0f, 0, -0.0f},
        {-0.0f, 4, -0.0f},
        {-0.0f, 4, 0.0f},
        {1.5f, -1, 1.5f},
        {0x1.fffffep-1f, 1, 0x1p-25f},
        {0x1p0f, 1, -0x1p-25f},
        {0x1p0f, 1, -0x1.000002p-25f},
    };
    for (const Triple& t : cases)
        expect_rounded_once(t);
}

// Any bits at all: every single-precision value but infinities and NaNs.
float any_finite(std::mt19937_64& random)
{
    for (;;) {
        auto value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(value))
            return value;
    }
}

TEST(PointsTotal, RoundsOnceForRandomTriples)
{
    std::mt19937_64 random(20261224);
    std::uniform_int_distribution<int> grade_points(0, 4);
    std::uniform_int_distribution<int> any_integer(std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max());
    std::uniform_int_distribution<int> small_shift(0, 60);
    std::uniform_real_distribution<float> hours_typed(0.0f, 100000.0f);
    for (int round = 0; round < 100000; ++round) {
        auto points = static_cast<std::int16_t>(grade_points(random));
        // Any total with any hours.
        expect_rounded_once({any_finite(random), static_cast<std::int16_t>(any_integer(random)), any_finite(random)});
        // Hours and totals as typed and summed.
        float hours = hours_typed(random);
        float total = hours_typed(random) * static_cast<float>(grade_points(random));
        expect_rounded_once({total, points, hours});
        // A total near half a step of the product, where a sum rounded twice goes the wrong way: the
        // product's own rounding to single precision and the total's rounding meet.
        double product = static_cast<double>(points) * hours;
        if (product == 0)
            continue;
        int exponent;
        std::frexp(product, &exponent);
        double half_step = std::ldexp(1.0, exponent - 25);
        double nudge = std::ldexp(half_step, -small_shift(random));
        float near_tie = static_cast<float>((random() & 1 ? half_step : -half_step) + (random() & 1 ? nudge : -nudge));
        expect_rounded_once({near_tie, points, hours});
        // A total far below the product's last bit, which only tips a product halfway between two
        // single-precision values.
        float tiny = static_cast<float>(std::ldexp(random() & 1 ? product : -product, -25 - small_shift(random)));
        expect_rounded_once({tiny, points, hours});
        // A total that nearly cancels the product.
        float cancelling = static_cast<float>(-product);
        expect_rounded_once({cancelling, points, hours});
        expect_rounded_once({std::nextafter(cancelling, 0.0f), points, hours});
        if (HasFailure())
            return;
    }
}

}  // namespace
