#pragma once

// The parsers of the answers: pure functions from the bytes of one answer to the value it gives and how
// it was taken. An answer's bytes run from its first character to the next whitespace or the end of the
// input; a number may end before them, and the rest is then left for the next read.

#include <cstddef>
#include <cstdint>
#include <string_view>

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
enum class Read : unsigned char {
    answered,   // the answer was stored
    malformed,  // a number had no digit where one is required, or a broken exponent
    ended,      // the end of input came before the answer began
};

// How an answer was taken: as typed, or otherwise, and then why (the first that applies).
enum class Taken : unsigned char {
    as_typed,      // as typed, or not at all
    cut,           // a word longer than its field, or with a zero byte, cut to it
    number_ended,  // the number, or the character, ended before the answer did: its rest is the next answer
    wrapped,       // a whole number beyond 16 bits, wrapped around
    other_base,    // a whole number read as octal or hexadecimal, whose digits as decimal give another value
    held,          // a real beyond single precision, held at the largest value
    flushed,       // a real that is not zero, too small for single precision: read as 0
};

// What a parser made of an answer.
template <typename Value>
struct Parsed {
    std::size_t size;  // the bytes it takes from the answer's start: a malformed number's up to its fault
    Value value;       // when answered
    Read read;         // answered, or malformed
    Taken taken;
};

// `taken`, unless the number took fewer bytes than its answer has: then its rest is the next answer.
constexpr Taken unless_ended(Taken taken, std::size_t size, std::size_t answer_size) noexcept
{
    return size < answer_size ? Taken::number_ended : taken;
}

// The digits of a whole number in its base (8, 10 or 16), as many as come: the value keeps the lowest 64
// bits, of which the programs keep 16.
struct WholeDigits {
    unsigned base = 10;
    std::uint64_t value = 0;
    std::size_t count = 0;
    bool beyond = false;  // the digits so far came to more than 16 bits hold, at one of them at least

    // Takes the digits at the start of `bytes`; returns how many it took.
    std::size_t take(std::string_view bytes) noexcept;
};

// A whole number's text as far as the start of `bytes` holds it: optional sign, the base from its first
// digits (0x hexadecimal, 0 and a digit octal, a 0 alone is 0), and the digits.
struct WholeNumber {
    bool negative = false;
    bool zero_alone = false;  // a 0 not followed by x or an octal digit: the number is 0 and ends there
    WholeDigits digits;
    std::size_t size = 0;  // its bytes so far
};

// Reads the start of a whole number from `bytes`.
WholeNumber scan_whole_number(std::string_view bytes) noexcept;

// The whole-number answer `number` makes, of `answer_size` bytes: 32-bit wrap-around, low 16 bits kept.
Parsed<integer> whole_number_answer(const WholeNumber& number, std::size_t answer_size) noexcept;

// Parses a whole-number answer.
inline Parsed<integer> parse_integer(std::string_view answer) noexcept
{
    return whole_number_answer(scan_whole_number(answer), answer.size());
}

// Parses a real answer: [sign] digits [. digits] [e [sign] digits], rounded to single precision, held
// within its range.
inline Parsed<real> parse_real(std::string_view answer) noexcept
{
    Decimal decimal = read_decimal(answer);
    if (!decimal.complete)
        return {decimal.size, 0, Read::malformed, Taken::as_typed};
    Taken taken = Taken::as_typed;
    if (decimal.out_of_range)
        taken = decimal.value == 0 ? Taken::flushed : Taken::held;
    return {decimal.size, decimal.value, Read::answered, unless_ended(taken, decimal.size, answer.size())};
}

// Parses a character answer, whose first byte is the character; `answer` holds at least that byte and,
// where there is one, the byte after it.
inline Parsed<char> parse_character(std::string_view answer) noexcept
{
    Taken taken = answer.size() > 1 && !is_whitespace(static_cast<unsigned char>(answer[1])) ? Taken::number_ended
                                                                                           : Taken::as_typed;
    return {1, answer[0], Read::answered, taken};
}

// Parses a word answer for a field with room for `room` bytes before its terminating zero: the value is
// how many bytes of the word the field keeps, all of them if they fit, else as many as fit less a UTF-8
// character that the cut would split. A zero byte ends what the field keeps, as it ends the text of a
// field, and the word is cut there. Of a longer word, `word` need hold only its first room + 3 bytes.
Parsed<std::size_t> parse_word(std::string_view word, std::size_t room) noexcept;
