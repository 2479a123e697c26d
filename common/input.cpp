#include "input.h"

#include <algorithm>  // std::min
#include <cerrno>
#include <cstdint>
#include <cstring>  // std::memchr, std::memcpy
#include <utility>  // std::exchange

#include "decimal.h"
#include "system.h"
#include "utf8.h"

void Input::start(InputHooks hooks) noexcept
{
    hooks_ = hooks;
    ended_ = false;
    error_ = 0;
    next_ = 0;
    filled_ = 0;
    lines_ = 0;
    answer_at_ = no_answer;
    answer_head_size_ = 0;
}

int Input::take_error() noexcept
{
    return std::exchange(error_, 0);
}

// Refills the empty buffer. The hook before a wait is told only when the read is about to wait, so that a
// prepared file of answers is not slowed down by a flush of the output for every prompt.
bool Input::fill()
{
    if (ended_)
        return false;
    // A number begun among the bytes about to go keeps its beginning for its warning.
    if (answer_at_ != no_answer) {
        std::size_t kept = std::min(filled_ - answer_at_, RejectedAnswer::most - answer_head_size_);
        std::memcpy(answer_head_ + answer_head_size_, buffer_ + answer_at_, kept);
        answer_head_size_ += kept;
        answer_at_ = 0;
    }
    next_ = 0;
    filled_ = 0;
    if (!os::input_ready() && hooks_.before_wait)
        hooks_.before_wait();
    for (;;) {
        os::Moved got = os::read_input(buffer_, buffer_size);
        if (got.bytes > 0) {
            filled_ = got.bytes;
            // An answer typed on a terminal ends with Enter, which ended the line on the screen.
            if (hooks_.line_typed && buffer_[filled_ - 1] == '\n' && os::is_terminal(os::standard_input))
                hooks_.line_typed();
            return true;
        }
        int error = got.error;
        if (error == EINTR)
            continue;
        // A descriptor left non-blocking by whoever started the program has simply nothing yet.
        if (error == EAGAIN) {
            if (hooks_.before_wait)
                hooks_.before_wait();
            error = os::wait_for_input();
            if (error == 0 || error == EINTR)
                continue;
        }
        // Input that cannot be read any further ends like an ordinary end of file, but not silently.
        ended_ = true;
        error_ = error;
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

RejectedAnswer Input::take_rejected()
{
    RejectedAnswer answer{0, 0, {}};
    if (answer_at_ == no_answer)
        return answer;
    // The answer up to the next whitespace: what a refill took away, what the read consumed, what is left.
    constexpr std::size_t most = RejectedAnswer::most;
    std::memcpy(answer.bytes, answer_head_, answer_head_size_);
    answer.size = answer_head_size_;
    std::size_t consumed = std::min(next_ - answer_at_, most - answer.size);
    std::memcpy(answer.bytes + answer.size, buffer_ + answer_at_, consumed);
    answer.size += consumed;
    answer.line = answer_line_;
    answer_at_ = no_answer;  // a refill from here on has nothing to keep
    for (int c; answer.size < most && (c = peek()) >= 0 && !is_whitespace(c); advance())
        answer.bytes[answer.size++] = static_cast<char>(c);
    return answer;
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

Read Input::read_character_elsewhere(char& value)
{
    next_ = static_cast<std::size_t>(skip_blanks(buffer_ + next_, buffer_ + filled_, lines_) - buffer_);
    if (next_ == filled_ && !skip_whitespace())
        return Read::ended;
    value = static_cast<char>(peek());
    advance();
    return Read::answered;
}

namespace {

// The value of `c` as a digit of `base` (8, 10 or 16), or -1 when it is none.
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

Read Input::read_real_elsewhere(real& value)
{
    const char* end = buffer_ + filled_;
    const char* at = skip_blanks(buffer_ + next_, end, lines_);
    if (at != end) {
        if (const char* stop = read_short_decimal(at, end, value)) {
            next_ = static_cast<std::size_t>(stop - buffer_);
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
    DecimalScan scan;
    for (;;) {
        const char* end = buffer_ + filled_;
        const char* stop = scan.take(buffer_ + next_, end);
        next_ = static_cast<std::size_t>(stop - buffer_);
        if (stop != end || peek() < 0)
            break;
    }
    if (!scan.complete())
        return Read::malformed;
    value = scan.value();
    return Read::answered;
}
