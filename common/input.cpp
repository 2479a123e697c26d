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
    answer_line_ = 0;
    taken_ = Taken::as_typed;
    answer_at_ = no_answer;
    answer_head_size_ = 0;
    word_size_ = 0;
    kept_size_ = 0;
    encoding_ = TextStart::undecided;
    raw_at_ = 0;
    raw_size_ = 0;
}

int Input::take_error() noexcept
{
    return std::exchange(error_, 0);
}

// The hook before a wait is told only when a read is about to wait, so that a prepared file of answers is
// not slowed down by a flush of the output for every prompt.
bool Input::fill()
{
    if (ended_)
        return false;
    // A number begun among the bytes consumed keeps its beginning for a note.
    if (answer_at_ != no_answer) {
        std::size_t kept = std::min(next_ - answer_at_, AnswerText::most - answer_head_size_);
        std::memcpy(answer_head_ + answer_head_size_, buffer_ + answer_at_, kept);
        answer_head_size_ += kept;
        answer_at_ = 0;
    }
    // Bytes not read yet (only where a note looks ahead) stay for the reads to come.
    std::size_t unread = filled_ - next_;
    std::memmove(buffer_, buffer_ + next_, unread);
    next_ = 0;
    filled_ = unread;
    do {
        if (!os::input_ready() && hooks_.before_wait)
            hooks_.before_wait();
        if (!receive())
            return filled_ > unread;  // the end may have completed UTF-16 or settled a mark's beginning
    } while (filled_ == unread || encoding_ == TextStart::undecided);
    // An answer typed on a terminal ends with Enter, which ended the line on the screen.
    if (hooks_.line_typed && buffer_[filled_ - 1] == '\n' && os::is_terminal(os::standard_input))
        hooks_.line_typed();
    return true;
}

bool Input::receive()
{
    // UTF-16 read earlier and not yet turned into text is turned first.
    if (utf16() && raw_at_ < raw_size_) {
        turn_utf16();
        return true;
    }
    for (;;) {
        os::Moved got = utf16() ? os::read_input(raw_, utf16_room())
                                : os::read_input(buffer_ + filled_, buffer_size - filled_);
        if (got.bytes > 0) {
            if (utf16()) {
                raw_at_ = 0;
                raw_size_ = got.bytes;
                turn_utf16();
            } else {
                filled_ += got.bytes;
                if (encoding_ == TextStart::undecided)
                    settle_encoding(false);
            }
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
        if (encoding_ == TextStart::undecided)
            settle_encoding(true);
        if (utf16())
            filled_ += decoder_.finish(buffer_ + filled_);
        return false;
    }
}

std::size_t Input::utf16_room() const noexcept
{
    // Utf16Decoder::most_output of this many bytes fits in what is left of the buffer.
    return ((buffer_size - filled_) / 3 - 2) * 2;
}

void Input::turn_utf16() noexcept
{
    std::size_t size = std::min(raw_size_ - raw_at_, utf16_room());
    filled_ += decoder_.decode({raw_ + raw_at_, size}, buffer_ + filled_);
    raw_at_ += size;
}

void Input::settle_encoding(bool ended)
{
    encoding_ = text_start({buffer_, filled_}, ended);
    std::size_t mark = mark_size(encoding_);
    if (utf16()) {
        // What came after the mark is UTF-16 still to be turned into text.
        raw_size_ = filled_ - mark;
        raw_at_ = 0;
        std::memcpy(raw_, buffer_ + mark, raw_size_);
        filled_ = 0;
        decoder_.start(encoding_ == TextStart::utf16_big_endian);
        turn_utf16();
    } else if (mark > 0) {
        filled_ -= mark;
        std::memmove(buffer_, buffer_ + mark, filled_);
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
    // Most often the line has nothing more: its line feed is next.
    if (next_ != filled_ && buffer_[next_] == '\n') {
        ++next_;
        ++lines_;
        return true;
    }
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

[[gnu::always_inline]] inline void Input::begin_answer_text(AnswerText& answer) const noexcept
{
    // What a refill took away, and what the read consumed since.
    answer.line = answer_line_;
    answer.size = answer_head_size_;
    // Most often there is neither: an answer not taken is looked at before it is consumed.
    if (answer_head_size_ > 0)
        std::memcpy(answer.bytes, answer_head_, answer_head_size_);
    std::size_t consumed = std::min(next_ - answer_at_, AnswerText::most - answer.size);
    if (consumed > 0)
        std::memcpy(answer.bytes + answer.size, buffer_ + answer_at_, consumed);
    answer.size += consumed;
}

AnswerText Input::take_rejected()
{
    // One answer returned on every path, built where the caller keeps it.
    AnswerText answer{0, 0, {}};
    if (answer_at_ == no_answer)
        return answer;
    begin_answer_text(answer);
    answer_at_ = no_answer;  // a refill from here on has nothing to keep
    for (;;) {
        // The bytes in the buffer at once, then those a refill brings.
        std::size_t room = AnswerText::most - answer.size;
        const char* at = buffer_ + next_;
        const char* end = at + std::min(filled_ - next_, room);
        const char* stop = at;
        while (stop != end && !is_whitespace(static_cast<unsigned char>(*stop)))
            answer.bytes[answer.size++] = *stop++;
        next_ = static_cast<std::size_t>(stop - buffer_);
        if (stop != end || answer.size == AnswerText::most || peek() < 0)
            return answer;
    }
}

AnswerText Input::taken_answer()
{
    if (taken_ == Taken::cut) {
        AnswerText word{answer_line_, word_size_, {}};
        std::memcpy(word.bytes, word_, word_size_);
        return word;
    }
    AnswerText answer{0, 0, {}};
    if (taken_ == Taken::as_typed || answer_at_ == no_answer)
        return answer;
    begin_answer_text(answer);
    answer_at_ = no_answer;
    // A refill here keeps the bytes not read yet, which are the next answer's.
    for (std::size_t ahead = 0; answer.size < AnswerText::most; ++ahead) {
        if (next_ + ahead == filled_ && !fill())
            break;
        char c = buffer_[next_ + ahead];
        if (is_whitespace(static_cast<unsigned char>(c)))
            break;
        answer.bytes[answer.size++] = c;
    }
    return answer;
}

Read Input::read_word(char* field, std::size_t capacity)
{
    // Most often the word follows a line feed alone and fits its field, and the whitespace after it is
    // in the buffer: copied here a byte at a time.
    if (capacity > 0 && filled_ - next_ > capacity && buffer_[next_] == '\n') {
        const char* word = buffer_ + next_ + 1;
        std::size_t size = 0;
        while (size < capacity - 1 && !is_whitespace(static_cast<unsigned char>(word[size]))) {
            field[size] = word[size];
            ++size;
        }
        if (size > 0 && is_whitespace(static_cast<unsigned char>(word[size]))) {
            field[size] = '\0';
            take_as_typed(1, next_ + 1 + size);
            return Read::answered;
        }
    }
    return read_word_elsewhere(field, capacity);
}

Read Input::read_word_elsewhere(char* field, std::size_t capacity)
{
    std::size_t length = 0;
    // The first bytes that a word too long for its field loses: they tell whether the cut split a
    // character, and a note shows them.
    char dropped[AnswerText::most];
    std::size_t dropped_size = 0;
    next_ = static_cast<std::size_t>(skip_blanks(buffer_ + next_, buffer_ + filled_, lines_) - buffer_);
    bool begun = next_ != filled_ || skip_whitespace();
    answer_line_ = lines_ + 1;
    taken_ = Taken::as_typed;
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
    if (dropped_size > 0) {
        taken_ = Taken::cut;
        word_size_ = std::min(length, AnswerText::most);
        std::memcpy(word_, field, word_size_);
        std::size_t lost = std::min(dropped_size, AnswerText::most - word_size_);
        std::memcpy(word_ + word_size_, dropped, lost);
        word_size_ += lost;
        length = utf8_cut({field, length}, {dropped, dropped_size});
        kept_size_ = length;
    }
    if (capacity > 0)
        field[length] = '\0';
    return begun ? Read::answered : Read::ended;
}

Read Input::read_character_elsewhere(char& value)
{
    next_ = static_cast<std::size_t>(skip_blanks(buffer_ + next_, buffer_ + filled_, lines_) - buffer_);
    taken_ = Taken::as_typed;
    if (next_ == filled_ && !skip_whitespace())
        return Read::ended;
    answer_line_ = lines_ + 1;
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

Read Input::read_integer_elsewhere(integer& value)
{
    next_ = static_cast<std::size_t>(skip_blanks(buffer_ + next_, buffer_ + filled_, lines_) - buffer_);
    taken_ = Taken::as_typed;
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
            taken_ = c >= 0 && !is_whitespace(c) ? Taken::number_ended : Taken::as_typed;
            return Read::answered;
        }
    }
    // Held in 64 bits, whose low 32 wrap around exactly as a 32-bit value would.
    std::uint64_t accumulated = 0;
    std::size_t digits = 0;
    // Whether the digits of another base came to more than 16 bits hold; the 64 bits may wrap as well.
    bool beyond = false;
    do {
        const char* end = buffer_ + filled_;
        const char* start = buffer_ + next_;
        const char* at = start;
        if (base == 10) {
            at = scan_digits(start, end, accumulated);
        } else {
            for (int digit; at != end && (digit = digit_value(static_cast<unsigned char>(*at), base)) >= 0; ++at) {
                accumulated = accumulated * base + static_cast<unsigned>(digit);
                beyond = beyond || accumulated > 0xFFFF;
            }
        }
        digits += static_cast<std::size_t>(at - start);
        next_ = static_cast<std::size_t>(at - buffer_);
        if (at != end)
            break;
    } while (peek() >= 0);
    if (digits == 0)
        return Read::malformed;
    // A decimal number has no leading zero, so that six digits are beyond 16 bits whatever they are.
    const std::uint64_t largest = negative ? 32768 : 32767;
    if (base == 10 ? digits > 5 || accumulated > largest : beyond || accumulated > largest)
        taken_ = Taken::wrapped;
    else if (base == 8 ? accumulated >= 8 : base == 16 && accumulated != 0)
        taken_ = Taken::other_base;  // as decimal, octal digits give another value from 8 on, 0x any digits 0
    taken_ = unless_ended(taken_);
    if (negative)
        accumulated = 0u - accumulated;
    value = static_cast<integer>(static_cast<std::uint16_t>(accumulated));
    return Read::answered;
}

Read Input::read_real_elsewhere(real& value)
{
    // At the start of a line, as after an answer not taken whose line was dropped, the answer may lie
    // where read_real_here looks after a line feed.
    if (next_ > 0 && buffer_[next_ - 1] == '\n' && filled_ - next_ >= short_decimal_room &&
        take_short_real(buffer_ + next_, 0, value))
        return Read::answered;
    const char* end = buffer_ + filled_;
    const char* at = skip_blanks(buffer_ + next_, end, lines_);
    if (at != end) {
        // An answer whose first character cannot begin a number is none, and nothing of it is consumed.
        if (char first = *at; decimal_digit(first) >= 10 && first != '+' && first != '-' && first != '.') {
            next_ = static_cast<std::size_t>(at - buffer_);
            taken_ = Taken::as_typed;
            begin_answer();
            return Read::malformed;
        }
        if (const char* stop = read_short_decimal(at, end, value)) {
            next_ = static_cast<std::size_t>(stop - buffer_);
            answer_line_ = lines_ + 1;
            // A short decimal is never beyond the range nor too small for it.
            taken_ = Taken::as_typed;
            if (!is_whitespace(static_cast<unsigned char>(*stop))) {
                taken_ = Taken::number_ended;
                answer_at_ = static_cast<std::size_t>(at - buffer_);
                answer_head_size_ = 0;
            }
            return Read::answered;
        }
    }
    next_ = static_cast<std::size_t>(at - buffer_);
    return read_real_in_general(value);
}

Read Input::read_real_in_general(real& value)
{
    taken_ = Taken::as_typed;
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
    bool out_of_range = false;
    value = scan.value(&out_of_range);
    if (out_of_range)
        taken_ = value == 0 ? Taken::flushed : Taken::held;
    taken_ = unless_ended(taken_);
    return Read::answered;
}
