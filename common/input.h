#pragma once

#include <cstddef>

#include "decimal.h"
#include "types.h"

// Tells whether `c` is one of the six whitespace characters: space, tab, line feed, vertical tab,
// form feed and carriage return.
constexpr bool is_whitespace(int c) noexcept
{
    // Tab, line feed, vertical tab, form feed and carriage return are the codes 9 to 13.
    return c == ' ' || static_cast<unsigned>(c - '\t') <= '\r' - '\t';
}

// How a read of one answer went.
enum class Read {
    answered,   // the answer was stored
    malformed,  // a number had no digit where one is required, or a broken exponent
    ended,      // the end of input came before the answer began
};

// What the reader tells whoever uses it, each when it happens: that it is about to wait for input that
// has not come yet, and that a line typed on a terminal has come (its Enter ended the line on the screen).
struct InputHooks {
    void (*before_wait)() = nullptr;
    void (*line_typed)() = nullptr;
};

// The beginning of a number answer that was not taken, as a note about it shows it.
struct RejectedAnswer {
    static constexpr std::size_t most = 40;
    std::size_t line;  // the line of input it began on, from 1; 0 when no number had begun
    std::size_t size;
    char bytes[most];
};

// The console input: answers read one word, number or character at a time from standard input, through
// a buffer of its own, leaving the rest of each line for the next read. Input that cannot be read ends
// like an ordinary end of input, and the error is kept for the caller to tell.
class Input {
public:
    Input() noexcept = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Starts reading afresh, nothing held and the end not met, telling `hooks` what happens.
    void start(InputHooks hooks = {}) noexcept;

    // Reads one word into `field` of `capacity` bytes, the terminating zero included. Characters that do
    // not fit are read and dropped. At the end of input the field is left empty.
    Read read_word(char* field, std::size_t capacity);
    // Reads one integer: optional sign, base from its first digits, 32-bit wrap-around, low 16 bits kept.
    Read read_integer(integer& value);
    // Reads one real: [sign] digits [. digits] [e [sign] digits], rounded to single precision, held
    // within the single-precision range.
    [[gnu::always_inline]] Read read_real(real& value)
    {
        // Nearly every answer is a short decimal after a line feed alone, within the buffer: read here,
        // where the dialogue asks. Whatever else may come is left to the readers out of line.
        const char* at = buffer_ + next_;
        if (filled_ - next_ >= 16 && *at == '\n' && !is_whitespace(static_cast<unsigned char>(at[1]))) {
            if (const char* stop = read_short_decimal(at + 1, buffer_ + filled_, value)) {
                ++lines_;
                next_ = static_cast<std::size_t>(stop - buffer_);
                return Read::answered;
            }
        }
        return read_real_elsewhere(value);
    }
    // Reads the next character that is not whitespace.
    [[gnu::always_inline]] Read read_character(char& value)
    {
        // Most often it follows a line feed alone, within the buffer.
        const char* at = buffer_ + next_;
        if (filled_ - next_ >= 2 && *at == '\n' && !is_whitespace(static_cast<unsigned char>(at[1]))) {
            ++lines_;
            value = at[1];
            next_ += 2;
            return Read::answered;
        }
        return read_character_elsewhere(value);
    }
    // Consumes the rest of the line through its line feed. Returns false if the end of input came first.
    bool discard_line();
    // Reads on to the end of the malformed number just read (the next whitespace, or its first
    // RejectedAnswer::most bytes) and returns it with its line; the rest of its line is left.
    RejectedAnswer take_rejected();
    // Tells whether an error that ended the input is waiting to be taken.
    bool has_error() const noexcept { return error_ != 0; }
    // Returns the error that ended the input, once; 0 when there was none or it was taken already.
    int take_error() noexcept;

private:
    int peek();
    void advance() noexcept { ++next_; }
    bool skip_whitespace();
    // Reads the next character that is not whitespace, wherever it lies.
    Read read_character_elsewhere(char& value);
    // Reads a real after any whitespace: a short decimal where it lies, any other through read_real_in_general.
    Read read_real_elsewhere(real& value);
    // Reads a real of any form, a piece of the buffer at a time.
    Read read_real_in_general(real& value);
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

    static constexpr std::size_t buffer_size = 64 * 1024;
    static constexpr std::size_t no_answer = static_cast<std::size_t>(-1);
    InputHooks hooks_;
    bool ended_ = false;
    int error_ = 0;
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
    char answer_head_[RejectedAnswer::most];
    char buffer_[buffer_size];
};

