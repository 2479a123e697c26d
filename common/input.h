#pragma once

#include <cstddef>

#include "buffer_size.h"
#include "decimal.h"
#include "types.h"
#include "utf16.h"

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

// The beginning of an answer, as a note about it shows it: its bytes up to the next whitespace.
struct AnswerText {
    // A note shows at most `shown` bytes; the three after them tell whether that cut splits a character.
    static constexpr std::size_t shown = 40;
    static constexpr std::size_t most = shown + 3;
    std::size_t line;  // the line of input it began on, from 1; 0 when no answer had begun
    std::size_t size;
    char bytes[most];
};

// How the last answer read was taken: as typed, or otherwise, and then why (the first that applies).
enum class Taken : unsigned char {
    as_typed,      // as typed, or not at all
    cut,           // a word longer than its field, cut to it
    number_ended,  // the number ended before the answer did, whose rest is left for the next read
    wrapped,       // a whole number beyond 16 bits, wrapped around
    other_base,    // a whole number read as octal or hexadecimal, whose digits as decimal give another value
    held,          // a real beyond single precision, held at the largest value
    flushed,       // a real that is not zero, too small for single precision: read as 0
};

// The console input: answers read one word, number or character at a time from standard input, through
// a buffer of its own, leaving the rest of each line for the next read. Input that cannot be read ends
// like an ordinary end of input, and the error is kept for the caller to tell. A UTF-8 byte order mark at
// the start of the input is taken off; input that starts with a UTF-16 one is read as UTF-16 (either
// byte order) and its text handed on as UTF-8.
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
    Read read_integer(integer& value)
    {
        return read_integer_here(value) ? Read::answered : read_integer_elsewhere(value);
    }
    // Reads a whole-number answer where nearly every one lies, and tells whether it did: one to four
    // decimal digits, the first not 0, that end their line, after a line feed alone, within the buffer.
    // It is taken as typed, as read_real_here's are.
    [[gnu::always_inline]] bool read_integer_here(integer& value)
    {
        constexpr std::size_t most = 4;
        const char* at = buffer_ + next_;
        if (filled_ - next_ < most + 2 || *at != '\n')
            return false;
        unsigned number = decimal_digit(at[1]);
        if (number == 0 || number >= 10)
            return false;
        std::size_t size = 1;
        for (unsigned digit; size < most && (digit = decimal_digit(at[1 + size])) < 10; ++size)
            number = number * 10 + digit;
        if (at[1 + size] != '\n')
            return false;
        value = static_cast<integer>(number);
        take_as_typed(1, next_ + 1 + size);
        return true;
    }
    // Reads an integer as read_integer does, where read_integer_here did not.
    Read read_integer_elsewhere(integer& value);
    // Reads one real: [sign] digits [. digits] [e [sign] digits], rounded to single precision, held
    // within the single-precision range.
    [[gnu::always_inline]] Read read_real(real& value)
    {
        return read_real_here(value) ? Read::answered : read_real_elsewhere(value);
    }
    // Reads a real answer where nearly every one lies, and tells whether it did: a short decimal that ends
    // its line, after the line feed alone that ended the line before, within the buffer. It is taken as
    // typed, and no refill, nor any read error, comes of it. Anything else is left as it was.
    [[gnu::always_inline]] bool read_real_here(real& value)
    {
        const char* at = buffer_ + next_;
        if (filled_ - next_ <= short_decimal_room)
            return false;
        return *at == '\n' && take_short_real(at + 1, 1, value);
    }
    // Reads the next character that is not whitespace.
    [[gnu::always_inline]] Read read_character(char& value)
    {
        return read_character_here(value) ? Read::answered : read_character_elsewhere(value);
    }
    // Reads a character answer where nearly every one lies, and tells whether it did: after a line feed
    // alone, within the buffer, as read_real_here does.
    [[gnu::always_inline]] bool read_character_here(char& value)
    {
        const char* at = buffer_ + next_;
        if (filled_ - next_ < 2 || *at != '\n' || is_whitespace(static_cast<unsigned char>(at[1])))
            return false;
        value = at[1];
        take_as_typed(1, next_ + 2);
        return true;
    }
    // Reads a real as read_real does, where read_real_here did not: after any whitespace, a short
    // decimal where it lies, any other through read_real_in_general.
    Read read_real_elsewhere(real& value);
    // Reads the next character that is not whitespace as read_character does, where
    // read_character_here did not.
    Read read_character_elsewhere(char& value);
    // Consumes the rest of the line through its line feed. Returns false if the end of input came first.
    bool discard_line();
    // Reads on to the end of the malformed number just read (the next whitespace, or its first
    // AnswerText::most bytes) and returns it with its line; the rest of its line is left.
    AnswerText take_rejected();
    // Tells how the last answer read was taken.
    Taken taken() const noexcept { return taken_; }
    // Returns the last answer read, taken otherwise than typed: a word as it came before its cut, or a
    // number from its start to the next whitespace, looked at (reading ahead as far as that takes) but not
    // consumed, as its rest is the next answer. A number is returned once; after that, and for a number
    // or a character taken as typed, the line is 0 and the text empty.
    AnswerText taken_answer();
    // Tells how many bytes the field of the last word cut to its field kept.
    std::size_t kept_size() const noexcept { return kept_size_; }
    // Tells the line of input that the last answer read began on, from 1; 0 before any.
    std::size_t answer_line() const noexcept { return answer_line_; }
    // Tells whether an error that ended the input is waiting to be taken.
    bool has_error() const noexcept { return error_ != 0; }
    // Returns the error that ended the input, once; 0 when there was none or it was taken already.
    int take_error() noexcept;

private:
    int peek();
    void advance() noexcept { ++next_; }
    bool skip_whitespace();
    // Reads one word, wherever it lies and however long it is.
    Read read_word_elsewhere(char* field, std::size_t capacity);
    // Takes the short decimal at `at`, after the `line_feeds` (0 or 1) before it, if one lies there and
    // ends its line; tells whether it did.
    [[gnu::always_inline]] bool take_short_real(const char* at, std::size_t line_feeds, real& value)
    {
        real read;
        const char* stop = read_short_decimal_in_room(at, read);
        if (!stop || *stop != '\n')
            return false;
        value = read;
        take_as_typed(line_feeds, static_cast<std::size_t>(stop - buffer_));
        return true;
    }
    // Takes an answer read on a short path, as typed: counts the `line_feeds` before it, and goes on
    // reading at `next`.
    [[gnu::always_inline]] void take_as_typed(std::size_t line_feeds, std::size_t next) noexcept
    {
        lines_ += line_feeds;
        answer_line_ = lines_ + 1;
        next_ = next;
        taken_ = Taken::as_typed;
    }
    // Reads a real of any form, a piece of the buffer at a time.
    Read read_real_in_general(real& value);
    // Consumes a plus or minus sign if one comes next; tells whether it was a minus.
    bool take_sign();
    // Adds the next input to the buffer, after its bytes not yet read. Returns false when none came.
    bool fill();
    // Reads standard input once and adds what came to the buffer as text, which may be nothing yet.
    // Returns false when the input has ended.
    bool receive();
    // Tells from the first bytes of the input, the only ones in the buffer, how it is encoded, once they
    // can tell, and takes a byte order mark off.
    void settle_encoding(bool ended);
    // The most bytes of UTF-16 whose text the buffer has room for, after what it holds.
    std::size_t utf16_room() const noexcept;
    // Turns the UTF-16 read and not yet turned into text into text, as much as the buffer has room for.
    void turn_utf16() noexcept;
    bool utf16() const noexcept
    {
        return encoding_ == TextStart::utf16_little_endian || encoding_ == TextStart::utf16_big_endian;
    }
    // Marks where a number answer begins, so that a note can tell it.
    void begin_answer() noexcept
    {
        answer_at_ = next_;
        answer_line_ = lines_ + 1;
        answer_head_size_ = 0;
    }
    // Sets `answer` to the number answer begun, as far as it has been consumed, and its line.
    void begin_answer_text(AnswerText& answer) const noexcept;
    // Tells how a number that ends at next_ was taken: `taken`, unless it ended before its answer did.
    Taken unless_ended(Taken taken) const noexcept
    {
        return next_ != filled_ && !is_whitespace(static_cast<unsigned char>(buffer_[next_])) ? Taken::number_ended
                                                                                              : taken;
    }

    static constexpr std::size_t buffer_size = ::buffer_size;
    static constexpr std::size_t no_answer = static_cast<std::size_t>(-1);
    InputHooks hooks_;
    bool ended_ = false;
    int error_ = 0;
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    // The line feeds consumed so far.
    std::size_t lines_ = 0;
    // The line the last answer began on.
    std::size_t answer_line_ = 0;
    Taken taken_ = Taken::as_typed;
    // Where the last number answer began in the buffer (0 once its start has left with a refill).
    std::size_t answer_at_ = no_answer;
    // The beginning of that answer, when a refill took it out of the buffer.
    std::size_t answer_head_size_ = 0;
    char answer_head_[AnswerText::most];
    // The beginning of the last word cut to its field, and what its field kept.
    std::size_t word_size_ = 0;
    std::size_t kept_size_ = 0;
    char word_[AnswerText::most];
    // How the input is encoded, and for UTF-16, the bytes read and not yet turned into text.
    TextStart encoding_ = TextStart::undecided;
    Utf16Decoder decoder_;
    std::size_t raw_at_ = 0;
    std::size_t raw_size_ = 0;
    char raw_[buffer_size];
    char buffer_[buffer_size];
};
