#include "input.h"

#include <cerrno>
#include <charconv>  // std::from_chars
#include <cfloat>
#include <cstdint>

#include "output.h"
#include "system.h"

void Input::start() noexcept
{
    ended_ = false;
    next_ = 0;
    filled_ = 0;
}

// Refills the empty buffer. Output still pending is written out first, but only when the read is about
// to wait, so that a prepared file of answers is not slowed down by a flush for every prompt.
bool Input::fill()
{
    if (ended_)
        return false;
    if (!os::input_ready())
        flush_pending_output();
    for (;;) {
        os::Moved got = os::read_input(buffer_, buffer_size);
        if (got.bytes > 0) {
            next_ = 0;
            filled_ = got.bytes;
            return true;
        }
        int error = got.error;
        if (error == EINTR)
            continue;
        // A descriptor left non-blocking by whoever started the program has simply nothing yet.
        if (error == EAGAIN) {
            flush_pending_output();
            error = os::wait_for_input();
            if (error == 0 || error == EINTR)
                continue;
        }
        // Input that cannot be read any further ends like an ordinary end of file, but not silently.
        ended_ = true;
        if (error != 0)
            warn_failure("read", "standard input", error);
        return false;
    }
}

int Input::peek()
{
    if (next_ == filled_ && !fill())
        return -1;
    return static_cast<unsigned char>(buffer_[next_]);
}

bool Input::skip_whitespace()
{
    for (;;) {
        int c = peek();
        if (c < 0)
            return false;
        if (!is_whitespace(c))
            return true;
        advance();
    }
}

bool Input::take_sign()
{
    int c = peek();
    if (c != '+' && c != '-')
        return false;
    advance();
    return c == '-';
}

bool Input::discard_line()
{
    for (;;) {
        int c = peek();
        if (c < 0)
            return false;
        advance();
        if (c == '\n')
            return true;
    }
}

Read Input::read_word(char* field, std::size_t capacity)
{
    std::size_t length = 0;
    bool begun = skip_whitespace();
    if (begun) {
        for (int c = peek(); c >= 0 && !is_whitespace(c); c = peek()) {
            if (length + 1 < capacity)
                field[length++] = static_cast<char>(c);
            advance();
        }
    }
    if (capacity > 0)
        field[length] = '\0';
    return begun ? Read::answered : Read::ended;
}

Read Input::read_character(char& value)
{
    if (!skip_whitespace())
        return Read::ended;
    value = static_cast<char>(peek());
    advance();
    return Read::answered;
}

namespace {

int digit_value(int c, unsigned base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value >= 0 && static_cast<unsigned>(value) < base ? value : -1;
}

bool is_decimal_digit(int c)
{
    return c >= '0' && c <= '9';
}

// The significant digits of a decimal real answer, gathered in bounded space however long the answer is.
// 120 digits decide the rounding of any decimal to single precision; past them only whether some digit
// was not zero matters, and a final 1 stands for all of them.
class Decimal {
public:
    void add_integer_digit(int c)
    {
        if (c == '0' && size_ == 0)
            return;
        if (!keep(c))
            exponent_ += 1;
    }
    void add_fraction_digit(int c)
    {
        if (c == '0' && size_ == 0) {
            exponent_ -= 1;
            return;
        }
        if (keep(c))
            exponent_ -= 1;
    }
    void add_exponent(std::int64_t exponent) { exponent_ += exponent; }

    // The value rounded to single precision; a magnitude beyond the range is held at the largest value.
    real to_real(bool negative)
    {
        real magnitude = 0;
        if (size_ > 0) {
            if (sticky_)
                digits_[size_++] = '1', exponent_ -= 1;
            char text[max_digits + 2 + 24];
            char* end = text;
            for (std::size_t i = 0; i < size_; ++i)
                *end++ = digits_[i];
            *end++ = 'e';
            end = std::to_chars(end, text + sizeof text, exponent_).ptr;
            auto result = std::from_chars(text, end, magnitude);
            if (result.ec == std::errc::result_out_of_range)
                magnitude = exponent_ + static_cast<std::int64_t>(size_) > 0 ? FLT_MAX : 0.0f;
        }
        return negative ? -magnitude : magnitude;
    }

private:
    bool keep(int c)
    {
        if (size_ < max_digits) {
            digits_[size_++] = static_cast<char>(c);
            return true;
        }
        if (c != '0')
            sticky_ = true;
        return false;
    }

    static constexpr std::size_t max_digits = 120;
    char digits_[max_digits + 1];
    std::size_t size_ = 0;
    bool sticky_ = false;
    // Held far beyond any exponent that matters, so that no answer can make it overflow.
    std::int64_t exponent_ = 0;
};

constexpr std::int64_t exponent_limit = 1'000'000'000;

}  // namespace

Read Input::read_integer(integer& value)
{
    if (!skip_whitespace())
        return Read::ended;
    bool negative = take_sign();
    int c = peek();
    unsigned base = 10;
    if (c == '0') {
        advance();
        c = peek();
        if (c == 'x' || c == 'X') {
            advance();
            base = 16;
        } else if (c >= '0' && c <= '7') {
            base = 8;
        } else {
            value = 0;
            return Read::answered;
        }
    }
    std::uint32_t accumulated = 0;
    bool any_digit = false;
    for (int digit = digit_value(peek(), base); digit >= 0; digit = digit_value(peek(), base)) {
        accumulated = accumulated * base + static_cast<std::uint32_t>(digit);
        any_digit = true;
        advance();
    }
    if (!any_digit)
        return Read::malformed;
    if (negative)
        accumulated = 0u - accumulated;
    value = static_cast<integer>(static_cast<std::uint16_t>(accumulated));
    return Read::answered;
}

Read Input::read_real(real& value)
{
    if (!skip_whitespace())
        return Read::ended;
    bool negative = take_sign();
    Decimal decimal;
    bool any_digit = false;
    int c = peek();
    for (; is_decimal_digit(c); c = peek()) {
        decimal.add_integer_digit(c);
        any_digit = true;
        advance();
    }
    if (c == '.') {
        advance();
        for (c = peek(); is_decimal_digit(c); c = peek()) {
            decimal.add_fraction_digit(c);
            any_digit = true;
            advance();
        }
    }
    if (!any_digit)
        return Read::malformed;
    if (c == 'e' || c == 'E') {
        advance();
        bool negative_exponent = take_sign();
        c = peek();
        if (!is_decimal_digit(c))
            return Read::malformed;
        std::int64_t exponent = 0;
        for (; is_decimal_digit(c); c = peek()) {
            if (exponent < exponent_limit)
                exponent = exponent * 10 + (c - '0');
            advance();
        }
        decimal.add_exponent(negative_exponent ? -exponent : exponent);
    }
    value = decimal.to_real(negative);
    return Read::answered;
}
