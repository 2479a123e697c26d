#include "decimal.h"

#include <charconv>  // std::from_chars, std::to_chars
#include <system_error>

const char* Decimal::parse_on(const char* at) noexcept
{
    if (part_ <= Part::fraction)
        return parse_mantissa(at, part_ == Part::fraction);
    mantissa_ = mantissa_end_ = at;  // the mantissa was kept with an earlier piece
    return parse_exponent(at, false);
}

const char* Decimal::parse_exponent(const char* at, bool first) noexcept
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
    const std::int64_t bound =
        exponent_bound(count_ < static_cast<std::size_t>(max_position) ? static_cast<std::int64_t>(count_) : max_position);
    const char* start = at;
    for (unsigned digit; (digit = decimal_digit(*at)) < 10; ++at)
        written_ = written_ > (bound - digit) / 10 ? bound : written_ * 10 + digit;
    exponent_digits_ += static_cast<std::size_t>(at - start);
    return at;
}

void Decimal::keep(char digit, bool in_fraction) noexcept
{
    // Past max_position the position stays there: no run reads that many digits, but none overflows it.
    if (digit == '0' && kept_ == 0) {
        // A leading zero is no significant digit; after the point it moves the digits that follow.
        position_ -= in_fraction && position_ > -max_position;
        return;
    }
    if (kept_ < max_digits) {
        digits_[kept_++] = digit;
        position_ -= in_fraction && position_ > -max_position;
        return;
    }
    sticky_ = sticky_ || digit != '0';
    position_ += !in_fraction && position_ < max_position;
}

void Decimal::end_piece() noexcept
{
    if (!keeping_) {
        keeping_ = true;
        position_ = 0;
        kept_ = 0;
        sticky_ = false;
    }
    bool in_fraction = mantissa_in_fraction_;
    for (const char* at = mantissa_; at != mantissa_end_; ++at) {
        if (*at == '.')
            in_fraction = true;
        else
            keep(*at, in_fraction);
    }
    mantissa_ = mantissa_end_;
}

real Decimal::convert_in_general(bool& out_of_range) noexcept
{
    end_piece();
    real magnitude = 0;
    if (kept_ > 0) {
        std::int64_t written = part_ != Part::exponent ? 0 : negative_exponent_ ? -written_ : written_;
        std::int64_t exponent = combined_exponent(position_, written);
        // The digits, a final 1 standing for every digit past them that was not zero, and the exponent.
        char text[max_digits + 1 + 1 + 24];
        char* end = text;
        for (std::size_t i = 0; i < kept_; ++i)
            *end++ = digits_[i];
        if (sticky_) {
            *end++ = '1';
            exponent -= 1;
        }
        std::size_t count = static_cast<std::size_t>(end - text);
        *end++ = 'e';
        end = std::to_chars(end, text + sizeof text, exponent).ptr;
        auto result = std::from_chars(text, end, magnitude);
        if (result.ec == std::errc::result_out_of_range)
            magnitude = exponent + static_cast<std::int64_t>(count) > 0 ? FLT_MAX : 0.0f;
        // Digits that are not all zeros read as zero are too small, whatever the conversion said of them.
        out_of_range = magnitude == 0 || result.ec == std::errc::result_out_of_range;
    }
    return negative_ ? -magnitude : magnitude;
}
