#pragma once

// The parsers of the answers: pure functions from the bytes of one answer to the value it gives and how
// it was taken. An answer's bytes run from its first character to the next whitespace or the end of the
// input; a number may end before them, and the rest is then left for the next read. A number's parse is
// given no end: it stops at the first byte that cannot go on with it, which the byte after the answer,
// whitespace or the end of what the reader holds, always is.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "decimal.h"
#include "types.h"

// Whether `c` is one of the six whitespace characters: space, tab, line feed, vertical tab,
// form feed and carriage return.
constexpr bool is_whitespace(int c) noexcept
{
    // Tab, line feed, vertical tab, form feed and carriage return are the codes 9 to 13: with the space,
    // each one bit of a mask that one shift looks up.
    constexpr std::uint64_t whitespace = (std::uint64_t{1} << ' ') | (std::uint64_t{0x1F} << '\t');
    return static_cast<unsigned>(c) <= ' ' && ((whitespace >> c) & 1) != 0;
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

// Whether a number whose parse stopped at `stop` ended before its answer did, where the bytes it was
// given end at `end`: at a byte that is no whitespace, short of `end` (a zero byte among the answer's
// bytes ends a number early; the one after them ends what is held).
inline bool ended_early(const char* stop, const char* end) noexcept
{
    // The common answer ends its line: the line feed is told first, with one test. A byte above the
    // blanks is no whitespace and no end mark: one test tells it; any other whitespace, with no look at
    // the end.
    unsigned char c = static_cast<unsigned char>(*stop);
    if (c == '\n') [[likely]]
        return false;
    if (c > ' ')
        return true;
    if (is_whitespace(c))
        return false;
    return stop != end;
}

// `taken`, unless the number ended before its answer did: then its rest is the next answer.
constexpr Taken unless_ended(Taken taken, bool ended_early) noexcept
{
    return ended_early ? Taken::number_ended : taken;
}

// The value of `c` as a digit of `base` (8, 10 or 16), or `base` or more when it is none.
constexpr unsigned digit_value(char c, unsigned base) noexcept
{
    unsigned digit = decimal_digit(c);
    if (digit >= 10 && base == 16) {
        unsigned letter = (static_cast<unsigned char>(c) | 0x20u) - 'a';
        digit = letter < 6 ? letter + 10 : 16;
    }
    return digit;
}

// The digits of a whole number in its base (8, 10 or 16), as many as come: the value keeps the lowest 64
// bits, of which the programs keep 16.
struct WholeDigits {
    unsigned base = 10;
    std::uint64_t value = 0;
    std::size_t count = 0;
    bool beyond = false;  // the digits so far came to more than 16 bits hold, at one of them at least

    // Parses the digits from `at` on, as far as they go; returns the first byte that is none. No end is
    // given: a byte that is no digit must follow them.
    const char* parse(const char* at) noexcept
    {
        const char* start = at;
        std::uint64_t digits = value;
        bool over = beyond;
        if (base == 10) [[likely]] {
            for (unsigned digit; (digit = decimal_digit(*at)) < 10; ++at) {
                digits = digits * 10 + digit;
                over = over || digits > 0xFFFF;
            }
        } else {
            for (unsigned digit; (digit = digit_value(*at, base)) < base; ++at) {
                digits = digits * base + digit;
                over = over || digits > 0xFFFF;
            }
        }
        value = digits;
        beyond = over;
        count += static_cast<std::size_t>(at - start);
        return at;
    }
};

// A whole number's text: optional sign, the base from its first digits (0x hexadecimal, 0 and a digit
// octal, a 0 alone is 0), and the digits, parsed from one piece of bytes or, past its first, several.
// No end is given to a parse: the byte after the bytes parsed must be one that no number goes on with.
struct WholeNumber {
    bool negative = false;
    bool zero_alone = false;  // a 0 not followed by x or an octal digit: the number is 0 and ends there
    WholeDigits digits;

    // Parses a number from its start at `at`, forgetting any parsed before; returns the first byte that
    // does not go on with it.
    const char* parse(const char* at) noexcept
    {
        negative = *at == '-';
        at += *at == '-' || *at == '+';
        zero_alone = false;
        digits = WholeDigits{};
        if (*at == '0') [[unlikely]] {
            ++at;
            if ((static_cast<unsigned char>(*at) | 0x20) == 'x') {
                ++at;
                digits.base = 16;
            } else if (*at >= '0' && *at <= '7') {
                digits.base = 8;
            } else {
                zero_alone = true;
                return at;
            }
        }
        return digits.parse(at);
    }
    // Parses on from `at`, the start of the next piece: past the first piece, only digits are left.
    const char* parse_on(const char* at) noexcept { return digits.parse(at); }
    // A whole number keeps nothing of a piece but what its digits made.
    void end_piece(KeptDigits&) noexcept {}
};

// The whole-number answer `number` makes, parsed from its answer's first `size` bytes: 32-bit wrap-around,
// low 16 bits kept.
Parsed<integer> whole_number_answer(const WholeNumber& number, std::size_t size, bool ended_early) noexcept;

// The real answer `number` makes, parsed from its answer's first `size` bytes: rounded to single
// precision, held within its range. The exact case inline, and forced so, as the real's read is; any
// other by a call given a copy of the number, whose address is then not taken.
[[gnu::cold]] Parsed<real> real_answer_in_general(Decimal number, std::size_t size, bool ended_early) noexcept;
[[gnu::always_inline]] inline Parsed<real> real_answer(const Decimal& number, std::size_t size, bool ended_early) noexcept
{
    if (number.exact()) [[likely]]
        return {size, number.exact_value(), Read::answered, unless_ended(Taken::as_typed, ended_early)};
    return real_answer_in_general(number, size, ended_early);
}

// Parses a real answer: [sign] digits [. digits] [e [sign] digits], rounded to single precision, held
// within its range; the byte after `answer` must be one that no number goes on with.
inline Parsed<real> parse_real(std::string_view answer) noexcept
{
    Decimal number;
    const char* end = answer.data() + answer.size();
    const char* stop = number.parse(answer.data());
    return real_answer(number, static_cast<std::size_t>(stop - answer.data()), ended_early(stop, end));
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
