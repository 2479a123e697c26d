#pragma once

#include <cstddef>

#include "types.h"

// How a read of one answer went.
enum class Read {
    answered,   // the answer was stored
    malformed,  // a number had no digit where one is required, or a broken exponent
    ended,      // the end of input came before the answer began
};

// The console input: answers read one word, number or character at a time from standard input, through
// a buffer of its own, leaving the rest of each line for the next read. Input that cannot be read is
// warned about and then ends like an ordinary end of input.
class Input {
public:
    Input() noexcept = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Reads one word into `field` of `capacity` bytes, the terminating zero included. Characters that do
    // not fit are read and dropped. At the end of input the field is left empty.
    Read read_word(char* field, std::size_t capacity);
    // Reads one integer: optional sign, base from its first digits, 32-bit wrap-around, low 16 bits kept.
    Read read_integer(integer& value);
    // Reads one real: [sign] digits [. digits] [e [sign] digits], rounded to single precision, held
    // within the single-precision range.
    Read read_real(real& value);
    // Reads the next character that is not whitespace.
    Read read_character(char& value);
    // Consumes the rest of the line through its line feed. Returns false if the end of input came first.
    bool discard_line();
    // Drops a malformed number and the rest of its line, as discard_line does. When standard input is not
    // a terminal, where the question asked again would go unseen, a line on standard error first tells
    // the answer and the line of input it began on.
    bool reject_answer();

    // Starts reading afresh: nothing held, the end not met.
    void start() noexcept;

private:
    int peek();
    void advance() noexcept { ++next_; }
    bool skip_whitespace();
    // Reads a real of any form, converted where it lies in the buffer or, when it runs past the end of the
    // buffer or is too long or too large for that, by read_real_slowly.
    Read read_real_in_general(real& value);
    // Reads a real a byte at a time, gathering its digits in a bounded side buffer.
    Read read_real_slowly(real& value);
    // Consumes a plus or minus sign if one comes next; tells whether it was a minus.
    bool take_sign();
    bool fill();
    // Marks where a number answer begins, so that a rejection can tell it.
    void begin_answer() noexcept
    {
        answer_at_ = next_;
        answer_line_ = lines_ + 1;
        answer_head_size_ = 0;
    }
    void tell_rejected();

    static constexpr std::size_t buffer_size = 64 * 1024;
    // As much of a rejected answer as its warning shows.
    static constexpr std::size_t told_size = 40;
    static constexpr std::size_t no_answer = static_cast<std::size_t>(-1);
    bool ended_ = false;
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    // The line feeds consumed so far.
    std::size_t lines_ = 0;
    // Where the last number answer began in the buffer (0 once its start has left with a refill), and
    // on which line of input.
    std::size_t answer_at_ = no_answer;
    std::size_t answer_line_ = 0;
    // The beginning of that answer, when a refill took it out of the buffer.
    std::size_t answer_head_size_ = 0;
    char answer_head_[told_size];
    // While a rejected answer is being told, a read error is told after it, as it came after it.
    bool telling_ = false;
    int untold_error_ = 0;
    char buffer_[buffer_size];
};

// Tells whether `c` is one of the six whitespace characters: space, tab, line feed, vertical tab,
// form feed and carriage return.
constexpr bool is_whitespace(int c) noexcept
{
    // Tab, line feed, vertical tab, form feed and carriage return are the codes 9 to 13.
    return c == ' ' || static_cast<unsigned>(c - '\t') <= '\r' - '\t';
}
