#pragma once

// The decimal text of a real answer, [sign] digits [. digits] [e [sign] digits], parsed in one scan and
// converted to single precision: pure functions over bytes, which know nothing of where the bytes come
// from.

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

// The powers of ten that single precision holds exactly: up to 10^10 = 2^10 * 5^10, as 5^10 < 2^24 < 5^11.
inline constexpr real exact_powers_of_ten[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
// Whole numbers of at most 7 digits are below 2^24 and so exact in single precision; and as many
// digits after a point are fewer than the powers of ten it holds exactly.
inline constexpr std::size_t max_exact_digits = 7;
static_assert(max_exact_digits < std::size(exact_powers_of_ten));

// The power of ten that a number's digits are placed at (`position`, which Decimal holds within
// max_position) and the exponent written after its e, which it holds within exponent_bound() of its
// count of digits, which no position's magnitude exceeds.
constexpr std::int64_t max_position = std::int64_t{1} << 61;
// Beyond this, a power of ten puts any number of at most 121 significant digits past the range of single
// precision, above its largest value (10^39) or below half its smallest (10^-46).
constexpr std::int64_t decisive_exponent = 1000;

// The most that Decimal keeps of the magnitude of a written exponent, for a number whose position lies
// within `position` of zero: an exponent beyond it puts the number decisively out of range whatever its
// exact value, in the direction of its own sign.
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

// A real answer's text as one scan reads it, from one piece of bytes or several however they are cut:
// its sign, its digits as one whole number (the lowest 64 bits of a longer one) and their count, the
// written exponent, and the significant digits kept for an exact result, 120 of them (which decide the
// rounding of any decimal to single precision) and past them whether one was not zero. No end is given
// to a parse: the byte after the bytes parsed must be one that no number goes on with (whitespace, or a
// zero byte as the reader's buffer ends what it holds), and the parse stops there.
class Decimal {
public:
    static constexpr std::size_t max_digits = 120;

    // Parses a number from its start at `at`, forgetting any parsed before; returns the first byte that
    // does not go on with it.
    const char* parse(const char* at) noexcept
    {
        negative_ = *at == '-';
        at += *at == '-' || *at == '+';
        part_ = Part::integer;
        keeping_ = false;
        value_ = 0;
        count_ = 0;
        fraction_ = 0;
        return parse_mantissa(at, false);
    }

    // Parses on from `at`, the start of the next piece of the number, after end_piece().
    const char* parse_on(const char* at) noexcept;

    // Keeps the significant digits of the piece just parsed (once), before that piece is let go and
    // parse_on() is given the next.
    void end_piece() noexcept;

    // Whether what was parsed is a number: a digit before the exponent, and one after its e if any.
    bool complete() const noexcept
    {
        return count_ > 0 && (part_ <= Part::fraction || (part_ == Part::exponent && exponent_digits_ > 0));
    }

    // Whether what was parsed is the common case, a number of 1 to 7 digits and no exponent, whose
    // digits are exact in single precision: one correctly rounded division gives its value.
    bool exact() const noexcept { return count_ - 1 < max_exact_digits && part_ <= Part::fraction; }
    real exact_value() const noexcept
    {
        // Below 2^24, so the conversion from a signed 32-bit whole number is exact, and a single instruction.
        real value = static_cast<real>(static_cast<std::int32_t>(value_)) / exact_powers_of_ten[fraction_];
        return negative_ ? -value : value;
    }

    // The number rounded to single precision, of a complete one. A magnitude beyond the range is held at
    // the largest value, one too small becomes zero, with the sign of the text in either case, and then
    // `out_of_range` is set. The exact case by its division, any other through the digits kept.
    real convert(bool& out_of_range) noexcept { return exact() ? exact_value() : convert_in_general(out_of_range); }

private:
    enum class Part : unsigned char { integer, fraction, exponent_sign, exponent };

    // The digits from `at` on, added to value_: the end mark, or any byte that is no digit, stops them.
    const char* parse_digits(const char* at) noexcept
    {
        std::uint64_t value = value_;
        for (unsigned digit; (digit = decimal_digit(*at)) < 10; ++at)
            value = value * 10 + digit;
        value_ = value;
        return at;
    }
    // The digits and the point from `at`, in the integer part or the fraction, then the e if one follows.
    const char* parse_mantissa(const char* at, bool in_fraction) noexcept
    {
        mantissa_ = at;
        mantissa_in_fraction_ = in_fraction;
        if (!in_fraction) {
            const char* first = at;
            at = parse_digits(at);
            count_ += static_cast<std::size_t>(at - first);
            if (*at != '.') [[unlikely]]
                return end_mantissa(at);
            ++at;
            part_ = Part::fraction;
        }
        const char* first = at;
        at = parse_digits(at);
        std::size_t digits = static_cast<std::size_t>(at - first);
        count_ += digits;
        fraction_ += digits;
        return end_mantissa(at);
    }
    const char* end_mantissa(const char* at) noexcept
    {
        mantissa_end_ = at;
        if (count_ == 0 || (static_cast<unsigned char>(*at) | 0x20) != 'e') [[likely]]
            return at;
        return parse_exponent(at + 1, true);
    }
    // The exponent from `at`, its sign first when `first` (just after the e).
    const char* parse_exponent(const char* at, bool first) noexcept;
    // Keeps one digit, in the integer part or the fraction.
    void keep(char digit, bool in_fraction) noexcept;
    real convert_in_general(bool& out_of_range) noexcept;

    // Each member is set by parse() or by the part of the scan that first needs it, none before: a
    // Decimal is made for every real answer, and nearly all need only the first few.
    Part part_;
    bool negative_;
    bool keeping_;  // whether the digits kept so far are counted from this number's start
    bool negative_exponent_;
    bool mantissa_in_fraction_;  // whether the mantissa's bytes of the last piece begin after the point
    bool sticky_;                // a digit past those kept was not zero
    std::uint64_t value_;
    std::size_t count_;     // the digits before the exponent
    std::size_t fraction_;  // of them after the point
    std::size_t exponent_digits_;
    // The magnitude of the written exponent, held at exponent_bound() of the count of digits.
    std::int64_t written_;
    // The mantissa's bytes in the piece parsed last, not yet kept: the point among them where it is.
    const char* mantissa_;
    const char* mantissa_end_;
    // The power of ten of the last digit kept: one a digit dropped before the point, minus one a digit
    // kept after it; held within max_position.
    std::int64_t position_;
    std::size_t kept_;
    char digits_[max_digits];
};
