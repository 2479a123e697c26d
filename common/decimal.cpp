#include "decimal.h"

#include <charconv>  // std::from_chars, std::to_chars
#include <iterator>      // std::size
#include <system_error>

namespace {

constexpr std::int64_t max_exact_power = std::size(exact_powers_of_ten) - 1;
// The whole numbers of at most max_exact_digits digits.
constexpr std::uint64_t max_below_2_to_24 = 10'000'000;
// The most significant digits that 64 bits always hold.
constexpr std::size_t max_whole_digits = 19;
// A written exponent is held here: far past any that digits held in memory could bring back into range.
constexpr std::int64_t max_written_exponent = 1'000'000'000;

// Sets `magnitude` to `digits` * 10^`exponent` when that takes a single rounding: at most 7 significant
// digits (below 2^24, so exact in single precision) and an exact power of ten, so that one multiplication
// or division rounds the exact value, correctly. Trailing zeros go into the exponent first. Tells whether
// it did.
bool exact_decimal(std::uint64_t digits, std::int64_t exponent, real& magnitude) noexcept
{
    auto exact = [&] {
        return digits < max_below_2_to_24 && exponent >= -max_exact_power && exponent <= max_exact_power;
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

}  // namespace

Decimal read_decimal_in_general(std::string_view bytes) noexcept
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
    const char* at = mantissa.stop;
    if (mantissa.count == 0)
        return {static_cast<std::size_t>(at - start), 0, false, false};
    std::int64_t written = 0;
    if (at != end && (*at == 'e' || *at == 'E')) {
        ++at;
        bool negative_exponent = false;
        if (at != end && (*at == '+' || *at == '-')) {
            negative_exponent = *at == '-';
            ++at;
        }
        const char* exponent_start = at;
        for (unsigned digit; at != end && (digit = decimal_digit(*at)) < 10; ++at)
            written = written < max_written_exponent ? written * 10 + digit : written;
        if (at == exponent_start)
            return {static_cast<std::size_t>(at - start), 0, false, false};
        if (negative_exponent)
            written = -written;
    }
    // The power of ten of the last digit, and the digits from the first that is not zero.
    std::int64_t exponent = written - static_cast<std::int64_t>(mantissa.fraction);
    std::size_t significant = mantissa.count;
    for (const char* digit = magnitude; digit != mantissa.stop && (*digit == '0' || *digit == '.'); ++digit)
        significant -= *digit == '0';
    real value = 0;
    bool out_of_range = false;
    if (significant > max_whole_digits || !exact_decimal(mantissa.digits, exponent, value)) {
        auto result = std::from_chars(magnitude, at, value);
        if (result.ec == std::errc::result_out_of_range) {
            // The digits lie from 10^(exponent + significant - 1) to 10^(exponent + significant): at 1 or
            // more it is beyond the largest value, below 1 under the smallest.
            out_of_range = true;
            value = exponent + static_cast<std::int64_t>(significant) > 0 ? FLT_MAX : 0.0f;
        } else {
            // Digits that are not all zeros read as zero are too small.
            out_of_range = value == 0 && significant > 0;
        }
    }
    return {static_cast<std::size_t>(at - start), negative ? -value : value, true, out_of_range};
}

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
