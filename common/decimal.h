#pragma once

// Converting the decimal text of a real answer, [sign] digits [. digits] [e [sign] digits], to single
// precision: pure functions over bytes, which know nothing of where the bytes come from.

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <iterator>  // std::size
#include <limits>
#include <string_view>

#include "types.h"

static_assert(std::numeric_limits<real>::is_iec559 && FLT_EVAL_METHOD == 0,
              "one single-precision operation must round once, to nearest");

// The value of `c` as a decimal digit, or 10 or more when it is none.
constexpr unsigned decimal_digit(char c) noexcept
{
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
}

// A decimal read from the start of some bytes: how far it goes, whether it is a number, and its value.
struct Decimal {
    std::size_t size;   // the bytes it takes, up to the first that cannot go on with it
    real value;         // rounded to single precision, held within its range; 0 when not complete
    bool complete;      // a digit before the exponent, and one after its e if there is one
    bool out_of_range;  // beyond the range and held at the largest value, or too small and read as 0
};

// The digits of a decimal before its exponent, [digits] [. digits], as one scan finds them.
struct Mantissa {
    const char* stop;      // the first byte after them
    std::uint64_t digits;  // all of them as one whole number, the lowest 64 bits of a longer one
    std::size_t count;     // how many digits there are
    std::size_t fraction;  // how many of them follow the point
};

// Scans the digits of a number from `at`, just after its sign, as far as they run before `end`.
inline Mantissa scan_mantissa(const char* at, const char* end) noexcept
{
    const char* start = at;
    const char* point = nullptr;
    std::uint64_t digits = 0;
    for (; at != end; ++at) {
        if (unsigned digit = decimal_digit(*at); digit < 10)
            digits = digits * 10 + digit;
        else if (*at == '.' && !point)
            point = at;
        else
            break;
    }
    std::size_t fraction = point ? static_cast<std::size_t>(at - point) - 1 : 0;
    return {at, digits, static_cast<std::size_t>(at - start) - (point != nullptr), fraction};
}

// The powers of ten that single precision holds exactly: up to 10^10 = 2^10 * 5^10, as 5^10 < 2^24 < 5^11.
inline constexpr real exact_powers_of_ten[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
// Whole numbers of at most 7 digits are below 2^24 and so exact in single precision; and as many
// digits after a point are fewer than the powers of ten it holds exactly.
inline constexpr std::size_t max_exact_digits = 7;
static_assert(max_exact_digits < std::size(exact_powers_of_ten));

// Reads the decimal at the start of `bytes` as read_decimal() does, where it is not the exact case of
// at most 7 digits and no exponent: trailing zeros moved into the exponent, then one rounding where that
// is exact, std::from_chars otherwise, held within the range.
Decimal read_decimal_in_general(std::string_view bytes) noexcept;

// Reads the decimal at the start of `bytes` and converts it: one scan of its digits, then a single
// correctly rounded division by an exact power of ten where the digits are exact (at most 7) and no
// exponent follows, as nearly every answer is; any other through read_decimal_in_general().
inline Decimal read_decimal(std::string_view bytes) noexcept
{
    const char* const start = bytes.data();
    const char* const end = start + bytes.size();
    const char* magnitude = start;
    bool negative = false;
    if (magnitude != end && (*magnitude == '+' || *magnitude == '-')) {
        negative = *magnitude == '-';
        ++magnitude;
    }
    Mantissa mantissa = scan_mantissa(magnitude, end);
    if (mantissa.count == 0)
        return {static_cast<std::size_t>(mantissa.stop - start), 0, false, false};
    if (mantissa.count > max_exact_digits || (mantissa.stop != end && (*mantissa.stop == 'e' || *mantissa.stop == 'E')))
        return read_decimal_in_general(bytes);
    real value = static_cast<real>(mantissa.digits) / exact_powers_of_ten[mantissa.fraction];
    return {static_cast<std::size_t>(mantissa.stop - start), negative ? -value : value, true, false};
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

// A real answer's text taken a piece at a time, however long it is and wherever the pieces are cut: the
// reader's way for an answer longer than its buffer. Its significant digits are kept in bounded space:
// 120 digits decide the rounding of any decimal to single precision, and past them only whether some
// digit was not zero matters.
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
