#include "parse.h"

#include <algorithm>  // std::min

#include "utf8.h"

namespace {

// The value of `c` as a digit of `base` (8, 10 or 16), or `base` or more when it is none.
unsigned digit_value(char c, unsigned base) noexcept
{
    unsigned digit = decimal_digit(c);
    if (digit >= 10 && base == 16) {
        unsigned letter = (static_cast<unsigned char>(c) | 0x20u) - 'a';
        digit = letter < 6 ? letter + 10 : 16;
    }
    return digit;
}

}  // namespace

std::size_t WholeDigits::take(std::string_view bytes) noexcept
{
    std::size_t taken = 0;
    for (unsigned digit; taken < bytes.size() && (digit = digit_value(bytes[taken], base)) < base; ++taken) {
        value = value * base + digit;
        beyond = beyond || value > 0xFFFF;
    }
    count += taken;
    return taken;
}

WholeNumber scan_whole_number(std::string_view bytes) noexcept
{
    WholeNumber number;
    std::size_t& at = number.size;
    if (at < bytes.size() && (bytes[at] == '+' || bytes[at] == '-')) {
        number.negative = bytes[at] == '-';
        ++at;
    }
    if (at < bytes.size() && bytes[at] == '0') {
        ++at;
        if (at < bytes.size() && (bytes[at] == 'x' || bytes[at] == 'X')) {
            ++at;
            number.digits.base = 16;
        } else if (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '7') {
            number.digits.base = 8;
        } else {
            number.zero_alone = true;
            return number;
        }
    }
    at += number.digits.take(bytes.substr(at));
    return number;
}

Parsed<integer> whole_number_answer(const WholeNumber& number, std::size_t answer_size) noexcept
{
    if (number.zero_alone)
        return {number.size, 0, Read::answered, unless_ended(Taken::as_typed, number.size, answer_size)};
    const WholeDigits& digits = number.digits;
    if (digits.count == 0)
        return {number.size, 0, Read::malformed, Taken::as_typed};
    const std::uint64_t largest = number.negative ? 32768 : 32767;
    Taken taken = Taken::as_typed;
    if (digits.beyond || digits.value > largest)
        taken = Taken::wrapped;
    else if (digits.base == 8 ? digits.value >= 8 : digits.base == 16 && digits.value != 0)
        taken = Taken::other_base;  // as decimal, octal digits give another value from 8 on, 0x any digits 0
    std::uint64_t value = number.negative ? 0u - digits.value : digits.value;
    return {number.size, static_cast<integer>(static_cast<std::uint16_t>(value)), Read::answered,
            unless_ended(taken, number.size, answer_size)};
}

Parsed<std::size_t> parse_word(std::string_view word, std::size_t room) noexcept
{
    std::size_t zero = word.substr(0, room + 1).find('\0');
    if (zero != std::string_view::npos)
        return {word.size(), zero, Read::answered, Taken::cut};
    if (word.size() <= room)
        return {word.size(), word.size(), Read::answered, Taken::as_typed};
    std::size_t kept = utf8_cut(word.substr(0, room), word.substr(room));
    return {word.size(), kept, Read::answered, Taken::cut};
}
