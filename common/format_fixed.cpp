#include "format_fixed.h"

#include <bit>       // std::bit_cast
#include <charconv>  // std::to_chars
#include <cstdint>
#include <cstring>   // std::memcpy
#include <iterator>  // std::size

namespace {

// The powers of ten from 10^-4 to 10^6, the range that the general format writes without an exponent.
// Each double is the one nearest its power, and no single-precision value lies between the two, so a
// value compares with it as with the power itself.
constexpr double fixed_range[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
constexpr int least_exponent = -4;
constexpr std::uint64_t powers_of_five[] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125};

// Writes `magnitude`, within the fixed range, with six significant digits without the general machinery:
// the value's 24-bit significand times a power of five fits 64 bits, so the value scaled to six digits
// before the point is an exact binary fraction, rounded here to nearest, a tie to even. Returns null for
// a value that rounds to 10^6, which is written with an exponent.
char* format_magnitude_at(real magnitude, char* at) noexcept
{
    int exponent = least_exponent;  // of the first significant digit
    while (magnitude >= fixed_range[exponent - least_exponent + 1])
        ++exponent;
    auto bits = std::bit_cast<std::uint32_t>(magnitude);
    std::uint64_t significand = (bits & 0x7FFFFF) | 0x800000;
    int binary_exponent = static_cast<int>(bits >> 23) - 150;
    // magnitude * 10^scale = significand * 5^scale * 2^(binary_exponent + scale), from 10^5 up to 10^6.
    int scale = 5 - exponent;
    std::uint64_t scaled = significand * powers_of_five[scale];
    // Always a shift to the right, by 4 bits or more: the scaled value is below 10^6 < 2^20, while its
    // digits, a significand times a power of five, are 2^23 or more.
    int shift = -(binary_exponent + scale);
    std::uint64_t six_digits = scaled >> shift;
    std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (six_digits & 1) != 0))
        ++six_digits;
    if (six_digits == 1'000'000) {
        if (exponent == 5)
            return nullptr;
        six_digits = 100'000;
        ++exponent;
    }
    char digits[6];
    std::to_chars(digits, digits + sizeof digits, static_cast<std::uint32_t>(six_digits));
    int count = 6;
    while (digits[count - 1] == '0')
        --count;
    if (exponent < 0) {
        *at++ = '0';
        *at++ = '.';
        for (int zero = -1; zero > exponent; --zero)
            *at++ = '0';
        std::memcpy(at, digits, static_cast<std::size_t>(count));
        return at + count;
    }
    for (int place = 0; place <= exponent; ++place)
        *at++ = place < count ? digits[place] : '0';
    if (count > exponent + 1) {
        *at++ = '.';
        std::memcpy(at, digits + exponent + 1, static_cast<std::size_t>(count - exponent - 1));
        at += count - exponent - 1;
    }
    return at;
}

}  // namespace

char* format_fixed_real_at(real value, char* at) noexcept
{
    real magnitude = value < 0 ? -value : value;
    if (!(magnitude >= fixed_range[0] && magnitude < fixed_range[std::size(fixed_range) - 1]))
        return nullptr;
    if (value < 0)
        *at++ = '-';
    return format_magnitude_at(magnitude, at);
}
