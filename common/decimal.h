#pragma once

// Converting the decimal text of a real answer, [sign] digits [. digits] [e [sign] digits], to single
// precision: pure functions over bytes, which know nothing of where the bytes come from.

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <iterator>  // std::size
#include <limits>

#include "types.h"

static_assert(std::numeric_limits<real>::is_iec559 && FLT_EVAL_METHOD == 0,
              "one single-precision operation must round once, to nearest");

// The value of `c` as a decimal digit, or 10 or more when it is none.
constexpr unsigned decimal_digit(char c) noexcept
{
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
}

// Adds the run of decimal digits from `at` to `digits`, which keeps the lowest 64 bits of a longer run;
// returns where the run ends.
inline const char* scan_digits(const char* at, const char* end, std::uint64_t& digits) noexcept
{
    for (unsigned digit; at != end && (digit = decimal_digit(*at)) < 10; ++at)
        digits = digits * 10 + digit;
    return at;
}

// The powers of ten that single precision holds exactly: up to 10^10 = 2^10 * 5^10, as 5^10 < 2^24 < 5^11.
inline constexpr real exact_powers_of_ten[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
// Whole numbers below this, at most 7 digits, are below 2^24 and so exact in single precision.
constexpr std::uint64_t max_exact_digits = 10'000'000;

// Sets `magnitude` to `digits` * 10^`exponent` when that takes a single rounding: at most 7 significant
// digits (below 2^24, so exact in single precision) and an exact power of ten, so that one multiplication
// or division rounds the exact value, correctly. Trailing zeros go into the exponent first. Tells whether
// it did.
inline bool short_decimal(std::uint64_t digits, std::int64_t exponent, real& magnitude) noexcept
{
    constexpr std::int64_t max_exact_power = std::size(exact_powers_of_ten) - 1;
    auto exact = [&] {
        return digits < max_exact_digits && exponent >= -max_exact_power && exponent <= max_exact_power;
    };
    if (!exact()) {
        if (digits == 0) {
            magnitude = 0;
            return true;
        }
        while (digits % 10 == 0) {
            digits /= 10;
            exponent += 1;
        }
        if (!exact())
            return false;
    }
    real significand = static_cast<real>(digits);
    magnitude = exponent >= 0 ? significand * exact_powers_of_ten[exponent]
                              : significand / exact_powers_of_ten[-exponent];
    return true;
}

// The digits of a number before its exponent, [digits] [. digits], as far as they run before `end`.
struct Mantissa {
    const char* stop;      // the first character after them
    std::uint64_t digits;  // all of them as one whole number, the lowest 64 bits of a longer one
    std::size_t count;     // how many digits there are
    std::size_t fraction;  // how many of them follow the point
};

// The bytes that scan_short_mantissa may look at: at most 7 digits and what ends them, then after a point
// at most 7 more and what ends them.
constexpr std::size_t short_mantissa_room = 16;

// Adds to `digits` the run of at most 7 decimal digits at `at`, one at a time, looking at no more than 8
// bytes; returns how many there are, or 8 when the run goes on past them. The loop is unrolled, as a
// short decimal's few digits cost a few instructions each that way.
inline unsigned scan_up_to_seven_digits(const char* at, std::uint64_t& digits) noexcept
{
    constexpr unsigned most = 8;
#pragma GCC unroll 8
    for (unsigned count = 0; count < most; ++count) {
        unsigned digit = decimal_digit(at[count]);
        if (digit >= 10)
            return count;
        digits = digits * 10 + digit;
    }
    return most;
}

// Scans the digits of a number at `at` when there are at most 7 before the point and 7 after it, looking
// at no more than short_mantissa_room bytes: tells whether there were.
[[gnu::always_inline]] inline bool scan_short_mantissa(const char* at, Mantissa& mantissa) noexcept
{
    std::uint64_t digits = 0;
    unsigned whole = scan_up_to_seven_digits(at, digits);
    if (whole == 8)
        return false;
    const char* stop = at + whole;
    unsigned fraction = 0;
    if (*stop == '.') {
        fraction = scan_up_to_seven_digits(++stop, digits);
        if (fraction == 8)
            return false;
        stop += fraction;
    }
    mantissa = {stop, digits, whole + fraction, fraction};
    return true;
}

// Scans the digits of a number from `at`, just after its sign, one at a time.
inline Mantissa scan_mantissa(const char* at, const char* end) noexcept
{
    Mantissa mantissa{at, 0, 0, 0};
    mantissa.stop = scan_digits(at, end, mantissa.digits);
    mantissa.count = static_cast<std::size_t>(mantissa.stop - at);
    if (mantissa.stop != end && *mantissa.stop == '.') {
        const char* fraction = mantissa.stop + 1;
        mantissa.stop = scan_digits(fraction, end, mantissa.digits);
        mantissa.fraction = static_cast<std::size_t>(mantissa.stop - fraction);
        mantissa.count += mantissa.fraction;
    }
    return mantissa;
}

// The bytes that read_short_decimal_in_room may look at: a sign, then those of the mantissa.
constexpr std::size_t short_decimal_room = 1 + short_mantissa_room;

// Reads the magnitude of a short decimal at `at`, just after its sign, as read_short_decimal_in_room does.
[[gnu::always_inline]] inline const char* read_short_magnitude_in_room(const char* at, real& magnitude) noexcept
{
    Mantissa mantissa;
    if (!scan_short_mantissa(at, mantissa) || mantissa.count == 0)
        return nullptr;
    // Most often the number ends its line: no exponent follows.
    char after = *mantissa.stop;
    if (after != '\n' && (after == 'e' || after == 'E'))
        return nullptr;
    if (mantissa.digits < max_exact_digits)
        magnitude = static_cast<real>(mantissa.digits) / exact_powers_of_ten[mantissa.fraction];
    else if (!short_decimal(mantissa.digits, -static_cast<std::int64_t>(mantissa.fraction), magnitude))
        return nullptr;
    return mantissa.stop;
}

// Reads the short decimal at `at`, where short_decimal_room bytes lie: [sign] digits [. digits], at most 7
// digits before the point and 7 after it, no exponent, that short_decimal converts. Returns where it ends,
// with its value in `value`, or null when what lies there is anything else. Nearly every answer is one
// of these, and most have at most 7 digits, which single precision holds exactly: one division by an
// exact power of ten then rounds once.
[[gnu::always_inline]] inline const char* read_short_decimal_in_room(const char* at, real& value) noexcept
{
    // An unsigned number, the most common, on a path of its own that has no sign to apply.
    if (decimal_digit(*at) < 10 || *at == '.')
        return read_short_magnitude_in_room(at, value);
    if (*at != '-' && *at != '+')
        return nullptr;
    real magnitude;
    const char* stop = read_short_magnitude_in_room(at + 1, magnitude);
    if (stop)
        value = *at == '-' ? -magnitude : magnitude;
    return stop;
}

// Reads a short decimal at `at`: [sign] digits [. digits], at most 19 digits, no exponent, that ends
// before `end` and that short_decimal converts. Returns where it ends, with its value in `value`, or null
// when what lies there is anything else (left to DecimalScan).
inline const char* read_short_decimal(const char* at, const char* end, real& value) noexcept
{
    if (static_cast<std::size_t>(end - at) >= short_decimal_room) {
        if (const char* stop = read_short_decimal_in_room(at, value))
            return stop;
    }
    constexpr std::size_t max_whole_digits = 19;  // the most decimal digits that 64 bits always hold
    bool negative = *at == '-';
    Mantissa mantissa = scan_mantissa(at + (negative || *at == '+'), end);
    const char* stop = mantissa.stop;
    real magnitude;
    if (stop == end || *stop == 'e' || *stop == 'E' || mantissa.count == 0 || mantissa.count > max_whole_digits ||
        !short_decimal(mantissa.digits, -static_cast<std::int64_t>(mantissa.fraction), magnitude))
        return nullptr;
    value = negative ? -magnitude : magnitude;
    return stop;
}

// The power of ten that a number's digits are placed at (`position`, which DecimalScan holds within
// max_position) and the exponent written after its e, which it holds within exponent_bound(position).
constexpr std::int64_t max_position = std::int64_t{1} << 61;
// Beyond this, a power of ten puts any number of at most 121 significant digits past the range of single
// precision, above its largest value (10^39) or below half its smallest (10^-46).
constexpr std::int64_t decisive_exponent = 1000;

// The most that DecimalScan keeps of the magnitude of a written exponent, once `position` is known (the
// exponent comes after every digit): an exponent beyond it puts the number decisively out of range
// whatever its exact value, in the direction of its own sign.
constexpr std::int64_t exponent_bound(std::int64_t position) noexcept
{
    return (position < 0 ? -position : position) + decisive_exponent;
}

// Adds the position and the written exponent. The sum is exact, for a number of any length: the position
// counts one per digit and can reach max_position only after 2^61 digits, more than any run can read; an
// exponent below its bound is exact; one held at its bound outweighs the position by decisive_exponent,
// as the true exponent does, so that the sum lies as far out of range, on the same side. Neither bound
// lets the sum overflow.
constexpr std::int64_t combined_exponent(std::int64_t position, std::int64_t written) noexcept
{
    return position + written;
}

// A real answer's text taken a piece at a time, however long it is and wherever the pieces are cut. Its
// significant digits are kept in bounded space: 120 digits decide the rounding of any decimal to single
// precision, and past them only whether some digit was not zero matters.
class DecimalScan {
public:
    static constexpr std::size_t max_digits = 120;

    // Takes the characters from `at` that go on with the number; returns the first that does not, or
    // `end` when all of them do and the number may go on in the next piece.
    const char* take(const char* at, const char* end) noexcept;

    // Tells whether what was taken is a number: a digit before the exponent, and one after its e if any.
    bool complete() const noexcept;

    // The number rounded to single precision; a magnitude beyond the range is held at the largest value,
    // one too small becomes zero, with the sign of the text in either case, and then `out_of_range`, when
    // given, is set. Only for a complete number.
    real value(bool* out_of_range = nullptr) const noexcept;

private:
    enum class Part : unsigned char { sign, integer, fraction, exponent_sign, exponent_first, exponent, done };

    void keep(char digit, bool in_fraction) noexcept;

    Part part_ = Part::sign;
    bool negative_ = false;
    bool any_digit_ = false;
    bool negative_exponent_ = false;
    bool broken_ = false;  // an e came with no digit after it
    bool sticky_ = false;  // a digit past those kept was not zero
    std::size_t size_ = 0;
    // The power of ten of the last digit kept: one a digit dropped before the point, minus one a digit
    // kept after it; held within max_position.
    std::int64_t position_ = 0;
    // The magnitude of the written exponent, held at exponent_bound(position_).
    std::int64_t written_exponent_ = 0;
    char digits_[max_digits];
};
