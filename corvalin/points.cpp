#include "points.h"

#include <bit>      // std::bit_cast
#include <cstdint>

#include "real.h"

namespace {

// The sum of `a` and `b` rounded to odd in double precision: when the sum is not exact, the double
// next to it whose last bit is 1. Rounded once more to single precision, which has fewer than half as
// many bits, it gives the sum rounded to nearest once (Boldo and Melquiond, "Emulation of FMA and
// correctly rounded sums: proved algorithms using rounding to odd").
double sum_rounded_to_odd(double a, double b) noexcept
{
    // The error of the rounded sum, exactly (Knuth's TwoSum): no operation here may overflow, as every
    // operand is a single-precision value or the product of one with a 16-bit integer.
    double sum = a + b;
    double b_part = sum - a;
    double a_part = sum - b_part;
    double error = (a - a_part) + (b - b_part);
    auto bits = std::bit_cast<std::uint64_t>(sum);
    if (error == 0 || (bits & 1) != 0)
        return sum;
    // The exact sum lies between `sum` and its neighbour on the side of `error`, whose last bit is 1.
    bool away_from_zero = (error > 0) == (sum > 0);
    return std::bit_cast<double>(away_from_zero ? bits + 1 : bits - 1);
}

}  // namespace

real points_total(real total, integer points, real hours) noexcept
{
    // A single-precision value times a 16-bit integer has at most 40 significant bits: exact in double.
    double product = static_cast<double>(points) * static_cast<double>(hours);
    return held(static_cast<real>(sum_rounded_to_odd(static_cast<double>(total), product)));
}
