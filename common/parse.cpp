#include "parse.h"

#include <algorithm>  // std::min

#include "utf8.h"

Parsed<integer> whole_number_answer(const WholeNumber& number, std::size_t size, bool ended_early) noexcept
{
    if (number.zero_alone)
        return {size, 0, Read::answered, unless_ended(Taken::as_typed, ended_early)};
    const WholeDigits& digits = number.digits;
    if (digits.count == 0)
        return {size, 0, Read::malformed, Taken::as_typed};
    const std::uint64_t largest = number.negative ? 32768 : 32767;
    Taken taken = Taken::as_typed;
    if (digits.beyond || digits.value > largest)
        taken = Taken::wrapped;
    else if (digits.base == 8 ? digits.value >= 8 : digits.base == 16 && digits.value != 0)
        taken = Taken::other_base;  // as decimal, octal digits give another value from 8 on, 0x any digits 0
    std::uint64_t value = number.negative ? 0u - digits.value : digits.value;
    return {size, static_cast<integer>(static_cast<std::uint16_t>(value)), Read::answered,
            unless_ended(taken, ended_early)};
}

Parsed<real> real_answer_in_general(Decimal number, std::size_t size, bool ended_early) noexcept
{
    if (!number.complete())
        return {size, 0, Read::malformed, Taken::as_typed};
    bool out_of_range = false;
    real value = number.convert(out_of_range);
    Taken taken = Taken::as_typed;
    if (out_of_range) [[unlikely]]
        taken = value == 0 ? Taken::flushed : Taken::held;
    return {size, value, Read::answered, unless_ended(taken, ended_early)};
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
