#include "decimal.h"

#include <charconv>  // std::from_chars, std::to_chars
#include <system_error>

void DecimalScan::keep(char digit, bool in_fraction) noexcept
{
    // Past max_position the position stays there: no run reads that many digits, but none overflows it.
    if (digit == '0' && size_ == 0) {
        // A leading zero is no significant digit; after the point it moves the digits that follow.
        position_ -= in_fraction && position_ > -max_position;
        return;
    }
    if (size_ < max_digits) {
        digits_[size_++] = digit;
        position_ -= in_fraction && position_ > -max_position;
        return;
    }
    sticky_ = sticky_ || digit != '0';
    position_ += !in_fraction && position_ < max_position;
}

const char* DecimalScan::take(const char* at, const char* end) noexcept
{
    for (; at != end; ++at) {
        char c = *at;
        unsigned digit = decimal_digit(c);
        switch (part_) {
        case Part::sign:
            part_ = Part::integer;
            if (c == '+' || c == '-') {
                negative_ = c == '-';
                continue;
            }
            [[fallthrough]];
        case Part::integer:
        case Part::fraction:
            if (digit < 10) {
                keep(c, part_ == Part::fraction);
                any_digit_ = true;
                continue;
            }
            if (c == '.' && part_ == Part::integer) {
                part_ = Part::fraction;
                continue;
            }
            if ((c == 'e' || c == 'E') && any_digit_) {
                part_ = Part::exponent_sign;
                continue;
            }
            part_ = Part::done;
            return at;
        case Part::exponent_sign:
            if (c == '+' || c == '-') {
                negative_exponent_ = c == '-';
                part_ = Part::exponent_first;
                continue;
            }
            [[fallthrough]];
        case Part::exponent_first:
        case Part::exponent:
            if (digit < 10) {
                part_ = Part::exponent;
                // Held at the bound past which its exact value no longer matters, so that it cannot overflow.
                if (std::int64_t bound = exponent_bound(position_); written_exponent_ > (bound - digit) / 10)
                    written_exponent_ = bound;
                else
                    written_exponent_ = written_exponent_ * 10 + digit;
                continue;
            }
            broken_ = part_ != Part::exponent;  // an e with no digit after it
            part_ = Part::done;
            return at;
        case Part::done:
            return at;
        }
    }
    return at;
}

bool DecimalScan::complete() const noexcept
{
    return any_digit_ && !broken_ && part_ != Part::exponent_sign && part_ != Part::exponent_first;
}

real DecimalScan::value(bool* out_of_range) const noexcept
{
    real magnitude = 0;
    if (size_ > 0) {
        std::int64_t exponent = combined_exponent(position_, negative_exponent_ ? -written_exponent_
                                                                                  : written_exponent_);
        // The digits, a final 1 standing for every digit past them that was not zero, and the exponent.
        char text[max_digits + 1 + 1 + 24];
        char* end = text;
        for (std::size_t i = 0; i < size_; ++i)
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
        if (out_of_range && (magnitude == 0 || result.ec == std::errc::result_out_of_range))
            *out_of_range = true;
    }
    return negative_ ? -magnitude : magnitude;
}
