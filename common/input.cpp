#include "input.h"

#include <algorithm>  // std::min
#include <cerrno>
#include <charconv>  // std::from_chars
#include <cfloat>
#include <cstdint>
#include <cstring>  // std::memchr, std::memcpy
#include <limits>
#include <string_view>
#include <utility>  // std::exchange

#include "output.h"
#include "system.h"
#include "utf8.h"

void Input::start() noexcept
{
    ended_ = false;
    next_ = 0;
    filled_ = 0;
    lines_ = 0;
    answer_at_ = no_answer;
    answer_head_size_ = 0;
    telling_ = false;
    untold_error_ = 0;
}

// Refills the empty buffer. Output still pending is written out first, but only when the read is about
// to wait, so that a prepared file of answers is not slowed down by a flush for every prompt.
bool Input::fill()
{
    if (ended_)
        return false;
    // A number begun among the bytes about to go keeps its beginning for its warning.
    if (answer_at_ != no_answer) {
        std::size_t kept = std::min(filled_ - answer_at_, told_size - answer_head_size_);
        std::memcpy(answer_head_ + answer_head_size_, buffer_ + answer_at_, kept);
        answer_head_size_ += kept;
        answer_at_ = 0;
    }
    next_ = 0;
    filled_ = 0;
    if (!os::input_ready())
        flush_pending_output();
    for (;;) {
        os::Moved got = os::read_input(buffer_, buffer_size);
        if (got.bytes > 0) {
            filled_ = got.bytes;
            // An answer typed on a terminal ends with Enter, which ended the line on the screen.
            if (buffer_[filled_ - 1] == '\n' && os::is_terminal(os::standard_input))
                console.line_ended();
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
        if (error != 0 && telling_)
            untold_error_ = error;
        else if (error != 0)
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

// The scans below run over the bytes already in the buffer, a run at a time, and go back to peek() only
// when they come to its end, so that it refills.

namespace {

// The first byte from `at` on that is not whitespace, or `end`; adds the line feeds passed over to
// `lines`. Every line feed of the input is consumed here or by discard_line, none inside an answer.
const char* skip_blanks(const char* at, const char* end, std::size_t& lines)
{
    std::size_t line_feeds = 0;
    for (; at != end && is_whitespace(static_cast<unsigned char>(*at)); ++at)
        line_feeds += *at == '\n';
    lines += line_feeds;
    return at;
}

}  // namespace

bool Input::skip_whitespace()
{
    do {
        next_ = static_cast<std::size_t>(skip_blanks(buffer_ + next_, buffer_ + filled_, lines_) - buffer_);
        if (next_ != filled_)
            return true;
    } while (peek() >= 0);
    return false;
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
    do {
        const char* at = buffer_ + next_;
        const void* line_feed = std::memchr(at, '\n', filled_ - next_);
        if (line_feed) {
            next_ = static_cast<std::size_t>(static_cast<const char*>(line_feed) - buffer_) + 1;
            ++lines_;
            return true;
        }
        next_ = filled_;
    } while (peek() >= 0);
    return false;
}

bool Input::reject_answer()
{
    if (!os::is_terminal(os::standard_input))
        tell_rejected();
    return discard_line();
}

void Input::tell_rejected()
{
    if (answer_at_ == no_answer)
        return;
    // The answer up to the next whitespace: what a refill took away, what the read consumed, what is left.
    char answer[told_size];
    std::size_t size = answer_head_size_;
    std::memcpy(answer, answer_head_, size);
    std::size_t consumed = std::min(next_ - answer_at_, told_size - size);
    std::memcpy(answer + size, buffer_ + answer_at_, consumed);
    size += consumed;
    std::size_t line = answer_line_;
    answer_at_ = no_answer;  // a refill from here on has nothing to keep
    telling_ = true;
    for (int c; size < told_size && (c = peek()) >= 0 && !is_whitespace(c); advance())
        answer[size++] = static_cast<char>(c);
    telling_ = false;

    // Printable ASCII as it stands, every other byte as \xHH.
    char shown[4 * told_size];
    std::size_t shown_size = 0;
    for (std::size_t i = 0; i < size; ++i) {
        auto byte = static_cast<unsigned char>(answer[i]);
        if (byte >= 0x20 && byte < 0x7f) {
            shown[shown_size++] = static_cast<char>(byte);
        } else {
            constexpr char hex[] = "0123456789ABCDEF";
            shown[shown_size++] = '\\';
            shown[shown_size++] = 'x';
            shown[shown_size++] = hex[byte >> 4];
            shown[shown_size++] = hex[byte & 15];
        }
    }
    char number[24];
    char* number_end = std::to_chars(number, number + sizeof number, line).ptr;
    warn({"line ", std::string_view(number, static_cast<std::size_t>(number_end - number)), ": '",
          std::string_view(shown, shown_size), "' is not a number"});
    if (untold_error_ != 0)
        warn_failure("read", "standard input", std::exchange(untold_error_, 0));
}

Read Input::read_word(char* field, std::size_t capacity)
{
    std::size_t length = 0;
    // The first bytes that a word too long for its field loses, which tell whether the cut split a character.
    char dropped[3];
    std::size_t dropped_size = 0;
    next_ = static_cast<std::size_t>(skip_blanks(buffer_ + next_, buffer_ + filled_, lines_) - buffer_);
    bool begun = next_ != filled_ || skip_whitespace();
    if (begun) {
        std::size_t room = capacity > 0 ? capacity - 1 : 0;
        do {
            const char* end = buffer_ + filled_;
            const char* start = buffer_ + next_;
            const char* at = start;
            while (at != end && !is_whitespace(static_cast<unsigned char>(*at)))
                ++at;
            std::size_t kept = std::min(static_cast<std::size_t>(at - start), room - length);
            if (kept > 0)
                std::memcpy(field + length, start, kept);
            length += kept;
            for (const char* lost = start + kept; lost != at && dropped_size < sizeof dropped; ++lost)
                dropped[dropped_size++] = *lost;
            next_ = static_cast<std::size_t>(at - buffer_);
            if (at != end)
                break;
        } while (peek() >= 0);
    }
    if (dropped_size > 0)
        length = utf8_cut({field, length}, {dropped, dropped_size});
    if (capacity > 0)
        field[length] = '\0';
    return begun ? Read::answered : Read::ended;
}

Read Input::read_character(char& value)
{
    next_ = static_cast<std::size_t>(skip_blanks(buffer_ + next_, buffer_ + filled_, lines_) - buffer_);
    if (next_ == filled_ && !skip_whitespace())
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

// The value of `c` as a decimal digit, or 10 or more when it is none.
unsigned decimal_digit(unsigned char c)
{
    return static_cast<unsigned>(c) - '0';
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
    static constexpr std::size_t max_digits = 120;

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

    char digits_[max_digits + 1];
    std::size_t size_ = 0;
    bool sticky_ = false;
    // Held far beyond any exponent that matters, so that no answer can make it overflow.
    std::int64_t exponent_ = 0;
};

constexpr std::int64_t exponent_limit = 1'000'000'000;

static_assert(std::numeric_limits<real>::is_iec559 && FLT_EVAL_METHOD == 0,
              "one single-precision operation must round once, to nearest");

// The powers of ten that single precision holds exactly: 10^10 = 2^10 * 5^10, and 5^10 < 2^24 < 5^11.
constexpr real exact_powers_of_ten[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr std::int64_t max_exact_power = 10;
// Below it a whole number of significant digits is exact in single precision (2^24 = 16,777,216).
constexpr std::uint64_t max_exact_digits = 10'000'000;
// The most decimal digits that a 64-bit whole number always holds.
constexpr std::size_t max_whole_digits = 19;

// Moves the trailing zeros of `digits`, which is not zero, into `exponent`.
void strip_trailing_zeros(std::uint64_t& digits, std::int64_t& exponent)
{
    while (digits % 10 == 0) {
        digits /= 10;
        exponent += 1;
    }
}

// Sets `magnitude` to the decimal `digits` * 10^`exponent` when it is one whose conversion takes a single
// rounding: at most 7 significant digits and a power of ten that single precision holds exactly, so that
// one multiplication or division rounds the exact value, correctly. Trailing zeros go into the exponent.
// Tells whether it was.
inline bool short_decimal(std::uint64_t digits, std::int64_t exponent, real& magnitude)
{
    auto exact = [&] {
        return digits < max_exact_digits && exponent >= -max_exact_power && exponent <= max_exact_power;
    };
    if (!exact()) {
        if (digits == 0) {
            magnitude = 0;
            return true;
        }
        strip_trailing_zeros(digits, exponent);
        if (!exact())
            return false;
    }
    real significand = static_cast<real>(digits);
    magnitude = exponent >= 0 ? significand * exact_powers_of_ten[exponent]
                              : significand / exact_powers_of_ten[-exponent];
    return true;
}

// The digits of a real answer before its exponent, [digits] [. digits], as far as they run before `end`.
struct Mantissa {
    const char* stop;      // the first character after them
    std::uint64_t digits;  // all of them as one whole number: exact for up to max_whole_digits
    std::size_t count;     // how many digits there are
    std::size_t fraction;  // how many of them follow the point
};

// Adds the run of decimal digits from `at` to `digits`, which keeps the lowest 64 bits of a longer run;
// returns where the run ends.
const char* scan_digits(const char* at, const char* end, std::uint64_t& digits)
{
    for (unsigned digit; at != end && (digit = decimal_digit(*at)) < 10; ++at)
        digits = digits * 10 + digit;
    return at;
}

// Scans the digits of a real answer from `at`, just after its sign.
inline Mantissa scan_mantissa(const char* at, const char* end)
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

bool is_sign(char c)
{
    return c == '+' || c == '-';
}

// How a real answer lying in [begin, end) was read without leaving it.
struct RealScan {
    enum { number, malformed, unfinished } outcome;
    const char* stop;  // where the answer ends, or the character that broke it
    real value;
};

// Reads a real answer of any form from `begin`, its first character, whose bytes up to `end` are at hand.
// The answer is unfinished when it may go on past `end`, or when it is left to the bounded side buffer:
// longer than that, or out of the single-precision range.
RealScan scan_real(const char* begin, const char* end)
{
    const char* text = begin + is_sign(*begin);  // the number without its sign
    Mantissa mantissa = scan_mantissa(text, end);
    const char* at = mantissa.stop;
    if (at == end)
        return {RealScan::unfinished, at, 0};
    if (mantissa.count == 0)
        return {RealScan::malformed, at, 0};

    std::int64_t exponent = 0;
    if (*at == 'e' || *at == 'E') {
        ++at;
        bool negative_exponent = at != end && *at == '-';
        if (at != end && is_sign(*at))
            ++at;
        if (at == end)
            return {RealScan::unfinished, at, 0};
        if (decimal_digit(*at) >= 10)
            return {RealScan::malformed, at, 0};
        for (unsigned digit; at != end && (digit = decimal_digit(*at)) < 10; ++at)
            if (exponent < exponent_limit)
                exponent = exponent * 10 + digit;
        if (at == end)
            return {RealScan::unfinished, at, 0};
        if (negative_exponent)
            exponent = -exponent;
    }

    real magnitude = 0;
    exponent -= static_cast<std::int64_t>(mantissa.fraction);
    if (mantissa.count > max_whole_digits || !short_decimal(mantissa.digits, exponent, magnitude)) {
        if (static_cast<std::size_t>(at - text) > Decimal::max_digits)
            return {RealScan::unfinished, at, 0};
        auto result = std::from_chars(text, at, magnitude);
        if (result.ec != std::errc() || result.ptr != at)
            return {RealScan::unfinished, at, 0};
    }
    return {RealScan::number, at, *begin == '-' ? -magnitude : magnitude};
}

}  // namespace

Read Input::read_integer(integer& value)
{
    next_ = static_cast<std::size_t>(skip_blanks(buffer_ + next_, buffer_ + filled_, lines_) - buffer_);
    if (next_ == filled_ && !skip_whitespace())
        return Read::ended;
    begin_answer();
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
    // Held in 64 bits, whose low 32 wrap around exactly as a 32-bit value would.
    std::uint64_t accumulated = 0;
    bool any_digit = false;
    do {
        const char* end = buffer_ + filled_;
        const char* start = buffer_ + next_;
        const char* at = start;
        if (base == 10) {
            at = scan_digits(start, end, accumulated);
        } else {
            for (int digit; at != end && (digit = digit_value(static_cast<unsigned char>(*at), base)) >= 0; ++at)
                accumulated = accumulated * base + static_cast<unsigned>(digit);
        }
        any_digit = any_digit || at != start;
        next_ = static_cast<std::size_t>(at - buffer_);
        if (at != end)
            break;
    } while (peek() >= 0);
    if (!any_digit)
        return Read::malformed;
    if (negative)
        accumulated = 0u - accumulated;
    value = static_cast<integer>(static_cast<std::uint16_t>(accumulated));
    return Read::answered;
}

Read Input::read_real(real& value)
{
    // Nearly every answer is a short decimal with no exponent, after a line feed, within the buffer: read
    // here, with no call. Whatever else may come is left to the general reader.
    const char* end = buffer_ + filled_;
    const char* at = skip_blanks(buffer_ + next_, end, lines_);
    if (at != end) {
        Mantissa mantissa = scan_mantissa(at + is_sign(*at), end);
        const char* stop = mantissa.stop;
        real magnitude;
        if (stop != end && *stop != 'e' && *stop != 'E' && mantissa.count > 0 &&
            mantissa.count <= max_whole_digits &&
            short_decimal(mantissa.digits, -static_cast<std::int64_t>(mantissa.fraction), magnitude)) {
            next_ = static_cast<std::size_t>(stop - buffer_);
            value = *at == '-' ? -magnitude : magnitude;
            return Read::answered;
        }
    }
    next_ = static_cast<std::size_t>(at - buffer_);
    return read_real_in_general(value);
}

Read Input::read_real_in_general(real& value)
{
    if (!skip_whitespace())
        return Read::ended;
    begin_answer();
    RealScan scan = scan_real(buffer_ + next_, buffer_ + filled_);
    if (scan.outcome == RealScan::unfinished)
        return read_real_slowly(value);
    next_ = static_cast<std::size_t>(scan.stop - buffer_);
    if (scan.outcome == RealScan::malformed)
        return Read::malformed;
    value = scan.value;
    return Read::answered;
}

Read Input::read_real_slowly(real& value)
{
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
