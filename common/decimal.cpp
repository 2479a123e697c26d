#include "decimal.h"

#include <charconv>  // std::from_chars, std::to_chars
#include <system_error>

void KeptDigits::keep(char digit, bool in_fraction) noexcept
{
    // Past max_position the position stays there: no run reads that many digits, but none overflows it.
    if (digit == '0' && kept_ == 0) {
        // A leading zero is no significant digit; after the point it moves the digits that follow.
        position_ -= in_fraction && position_ > -max_position;
        return;
    }
    if (kept_ < most) {
        digits_[kept_++] = digit;
        position_ -= in_fraction && position_ > -max_position;
        return;
    }
    sticky_ = sticky_ || digit != '0';
    position_ += !in_fraction && position_ < max_position;
}

real KeptDigits::convert(std::int64_t written, bool& out_of_range) const noexcept
{
    real magnitude = 0;
    if (kept_ == 0)
        return magnitude;
    std::int64_t exponent = combined_exponent(position_, written);
    // The digits, a final 1 standing for every digit past them that was not zero, and the exponent.
    char text[most + 1 + 1 + 24];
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
    return magnitude;
}

const char* Decimal::parse_on(const char* at) noexcept
{
    mantissa_in_fraction_ = part_ == Part::fraction;
    if (part_ <= Part::fraction)
        return parse_mantissa(at, mantissa_in_fraction_);
    mantissa_ = nullptr;  // the mantissa was kept with an earlier piece
    return parse_exponent(at, false);
}

void Decimal::keep_mantissa(KeptDigits& kept, bool in_fraction) const noexcept
{
    if (mantissa_ == nullptr)
        return;
    for (const char* at = mantissa_;; ++at) {
        if (*at == '.' && !in_fraction)
            in_fraction = true;
        else if (decimal_digit(*at) < 10)
            kept.keep(*at, in_fraction);
        else
            return;
    }
}

void Decimal::end_piece(KeptDigits& kept) noexcept
{
    // The first piece's mantissa begins before the point; each later one where parse_on() found it.
    bool in_fraction = kept_ == &kept && mantissa_in_fraction_;
    if (kept_ != &kept) {
        kept.start();
        kept_ = &kept;
    }
    keep_mantissa(kept, in_fraction);
    mantissa_ = nullptr;
}

real Decimal::convert_in_general(Decimal number, bool& out_of_range) noexcept
{
    // A number in one piece has its digits where it lies still: they are kept only now.
    KeptDigits one_piece;
    if (number.kept_ == nullptr)
        one_piece.start();
    KeptDigits& kept = number.kept_ != nullptr ? *number.kept_ : one_piece;
    number.keep_mantissa(kept, number.kept_ != nullptr && number.mantissa_in_fraction_);
    std::int64_t written = number.part_ != Part::exponent ? 0
                           : number.negative_exponent_ ? -number.written_
                                                       : number.written_;
    real magnitude = kept.convert(written, out_of_range);
    return number.negative_ ? -magnitude : magnitude;
}
