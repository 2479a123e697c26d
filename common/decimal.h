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

// The significant digits of a number that came in pieces, or that the exact case does not convert: 120
// of them, which decide the rounding of any decimal to single precision, and past them whether one was
// not zero. Apart from Decimal, whose scan keeps its few scalars in registers only while nothing takes
// its address: only the rare number that needs them builds these.
class KeptDigits {
public:
    static constexpr std::size_t most = 120;

    // Keeps one digit, in the integer part or the fraction.
    void keep(char digit, bool in_fraction) noexcept;
    // The digits kept times ten to the power `written` (the exponent written after the e), rounded to
    // single precision, of magnitude zero when no digit was kept. A magnitude beyond the range is held at
    // the largest value, one too small becomes zero, and then `out_of_range` is set.
    real convert(std::int64_t written, bool& out_of_range) const noexcept;
    // Forgets any digits kept before.
    void start() noexcept
    {
        position_ = 0;
        kept_ = 0;
        sticky_ = false;
    }

private:
    // The power of ten of the last digit kept: one a digit dropped before the point, minus one a digit
    // kept after it; held within max_position.
    std::int64_t position_;
    std::size_t kept_;
    bool sticky_;  // a digit past those kept was not zero
    char digits_[most];
};

// A real answer's text as one scan reads it, from one piece of bytes or several however they are cut:
// its sign, its digits as one whole number (the lowest 64 bits of a longer one) and their count, the
// written exponent, and for a number in pieces, where its significant digits are kept. No end is given
// to a parse: the byte after the bytes parsed must be one that no number goes on with (whitespace, or a
// zero byte as the reader's buffer ends what it holds), and the parse stops there. Small, and handed to
// the rare calls by value, so that the common answer's scan and conversion keep it in registers.
class Decimal {
public:
    // Parses a number from its start at `at`, forgetting any parsed before; returns the first byte that
    // does not go on with it.
    const char* parse(const char* at) noexcept
    {
        // Few answers have a sign: a branch seldom taken costs less than skipping it by arithmetic.
        negative_ = false;
        if (*at == '-' || *at == '+') [[unlikely]] {
            negative_ = *at == '-';
            ++at;
        }
        part_ = Part::integer;
        kept_ = nullptr;
        value_ = 0;
        count_ = 0;
        fraction_ = 0;
        return parse_mantissa(at, false);
    }

    // Parses on from `at`, the start of the next piece of the number, after end_piece().
    const char* parse_on(const char* at) noexcept;

    // Keeps the significant digits of the piece just parsed in `kept` (once), before that piece is let go
    // and parse_on() is given the next: the same `kept` for every piece of one number, which must outlive
    // its conversion.
    void end_piece(KeptDigits& kept) noexcept;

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
    real convert(bool& out_of_range) const noexcept
    {
        return exact() ? exact_value() : convert_in_general(*this, out_of_range);
    }
    // The conversion of any number but the exact case, given a copy of it: its address is not taken. Of
    // the exact case too, it gives what the division gives.
    static real convert_in_general(Decimal number, bool& out_of_range) noexcept;

private:
    enum class Part : unsigned char { integer, fraction, exponent_sign, exponent };

    // The digits from `at` on, added to value_: the end mark, or any byte that is no digit, stops them.
    // Returns their count; `stop` is set to decimal_digit() of the byte that stopped them, which tells a
    // point or an e after them with no second look at it.
    std::size_t parse_digits(const char* at, unsigned& stop) noexcept
    {
        // Counted by an index from `at`, which gives their count with no subtraction at their end.
        std::uint64_t value = value_;
        std::size_t count = 0;
        unsigned digit;
        for (; (digit = decimal_digit(at[count])) < 10; ++count)
            value = value * 10 + digit;
        value_ = value;
        stop = digit;
        return count;
    }
    // The digits and the point from `at`, in the integer part or the fraction, then the e if one follows.
    const char* parse_mantissa(const char* at, bool in_fraction) noexcept
    {
        mantissa_ = at;
        unsigned stop;
        if (!in_fraction) {
            std::size_t digits = parse_digits(at, stop);
            at += digits;
            count_ += digits;
            // A whole number of hours or points is as common as one with a point: no side is likelier.
            if (stop != decimal_digit('.'))
                return end_mantissa(at, stop);
            ++at;
            part_ = Part::fraction;
        }
        std::size_t digits = parse_digits(at, stop);
        at += digits;
        count_ += digits;
        fraction_ += digits;
        return end_mantissa(at, stop);
    }
    // Ends the mantissa at `at`, whose byte's decimal_digit() is `stop`.
    const char* end_mantissa(const char* at, unsigned stop) noexcept
    {
        // Of all bytes, only an e and an E are at decimal_digit('e') with the bit of the lower case set.
        if ((stop | 0x20) != decimal_digit('e') || count_ == 0) [[likely]]
            return at;
        return parse_exponent(at + 1, true);
    }
    // The exponent from `at`, its sign first when `first` (just after the e). Inline, as an outer call
    // would take the scan's address and keep all of it in memory.
    const char* parse_exponent(const char* at, bool first) noexcept
    {
        if (first) {
            part_ = Part::exponent_sign;
            negative_exponent_ = false;
            written_ = 0;
            exponent_digits_ = 0;
        }
        if (part_ == Part::exponent_sign) {
            if (*at == '+' || *at == '-') {
                negative_exponent_ = *at == '-';
                ++at;
            } else if (decimal_digit(*at) >= 10) {
                return at;  // its sign or its first digit may be in the next piece
            }
            part_ = Part::exponent;
        }
        // Held at the bound past which its exact value no longer matters, so that it cannot overflow: the
        // count of digits bounds the position's magnitude.
        const std::int64_t bound = exponent_bound(
            count_ < static_cast<std::size_t>(max_position) ? static_cast<std::int64_t>(count_) : max_position);
        const char* start = at;
        for (unsigned digit; (digit = decimal_digit(*at)) < 10; ++at)
            written_ = written_ > (bound - digit) / 10 ? bound : written_ * 10 + digit;
        exponent_digits_ += static_cast<std::size_t>(at - start);
        return at;
    }
    // Keeps the digits of the mantissa's bytes in the piece parsed last in `kept`, looked at again
    // where they lie: the common answer's scan need not mark their end.
    void keep_mantissa(KeptDigits& kept, bool in_fraction) const noexcept;

    // Each member is set by parse() or by the part of the scan that first needs it, none before: a
    // Decimal is made for every real answer, and nearly all need only the first few.
    Part part_;
    bool negative_;
    bool negative_exponent_;
    // Whether the mantissa's bytes of the last piece begin after the point; set by parse_on() alone, as
    // those of the first piece begin before it.
    bool mantissa_in_fraction_;
    std::uint64_t value_;
    std::size_t count_;     // the digits before the exponent
    std::size_t fraction_;  // of them after the point
    std::size_t exponent_digits_;
    // The magnitude of the written exponent, held at exponent_bound() of the count of digits.
    std::int64_t written_;
    // Where the mantissa's bytes begin in the piece parsed last, not yet kept, or none: digits and the
    // point where it is, up to the first byte that is neither, or a second point, as the scan took them.
    const char* mantissa_;
    // Where the digits of the pieces let go are kept; none while the number is in one piece.
    KeptDigits* kept_;
};
