#include "input.h"

#include <algorithm>  // std::min
#include <cstring>    // std::memcpy

#include "decimal.h"

void Input::start(InputHooks hooks) noexcept
{
    source_.start(hooks);
    taken_ = Taken::as_typed;
    kept_size_ = 0;
    kept_ascii_ = true;
    shared_told_ = 0;
    not_utf8_told_ = false;
}

Read Input::read(char* field, std::size_t capacity)
{
    taken_ = Taken::as_typed;
    if (!source_.skip_whitespace()) {
        if (capacity > 0)
            field[0] = '\0';
        return Read::ended;
    }
    std::string_view answer = source_.find_answer();
    std::size_t room = capacity > 0 ? capacity - 1 : 0;
    Parsed<std::size_t> word = parse_word(answer, room);
    std::memcpy(field, answer.data(), word.value);
    if (capacity > 0)
        field[word.value] = '\0';
    kept_ascii_ = source_.held_ascii(answer.data(), word.value);
    std::size_t taken = answer.size();
    if (taken >= TextSource::most_held) {
        // The rest of a long word is dropped as it comes.
        do {
            answer = source_.next_piece(taken);
            taken = 0;
            while (taken < answer.size() && !is_whitespace(static_cast<unsigned char>(answer[taken])))
                ++taken;
        } while (!answer.empty() && taken == answer.size());
    }
    source_.consume(taken);
    taken_ = word.taken;
    kept_size_ = word.value;
    return Read::answered;
}

Read Input::read(integer& value)
{
    return read_number(value, [](std::string_view answer) { return parse_integer(answer); }, &Input::read_long_integer);
}

Read Input::read(real& value)
{
    // A lambda, not a pointer to parse_real, so that the conversion is inlined here.
    return read_number(value, [](std::string_view answer) { return parse_real(answer); }, &Input::read_long_real);
}

Read Input::read(char& value)
{
    taken_ = Taken::as_typed;
    if (!source_.skip_whitespace())
        return Read::ended;
    return take(parse_character(source_.begin_held_answer()), value);
}

// A number whose text runs on past what the buffer holds is taken a piece at a time, each consumed as the
// next comes; the size parsed is that taken of the last piece, which is consumed with it.

namespace {

// Whether the number ended before its answer did: at a byte of the piece it did not take.
bool ended_early(std::string_view piece, std::size_t taken)
{
    return taken < piece.size() && !is_whitespace(static_cast<unsigned char>(piece[taken]));
}

}  // namespace

Parsed<integer> Input::read_long_integer(std::string_view piece)
{
    WholeNumber number = scan_whole_number(piece);
    std::size_t taken = number.size;
    while (!piece.empty() && taken == piece.size()) {
        piece = source_.next_piece(taken);
        taken = number.digits.take(piece);
    }
    Parsed<integer> parsed = whole_number_answer(number, number.size);
    parsed.size = taken;
    if (ended_early(piece, taken))
        parsed.taken = Taken::number_ended;
    return parsed;
}

Parsed<real> Input::read_long_real(std::string_view piece)
{
    DecimalScan scan;
    auto take = [&scan](std::string_view bytes) {
        return static_cast<std::size_t>(scan.take(bytes.data(), bytes.data() + bytes.size()) - bytes.data());
    };
    std::size_t taken = take(piece);
    while (!piece.empty() && taken == piece.size()) {
        piece = source_.next_piece(taken);
        taken = take(piece);
    }
    if (!scan.complete())
        return {taken, 0, Read::malformed, Taken::as_typed};
    bool out_of_range = false;
    Parsed<real> parsed{taken, scan.value(&out_of_range), Read::answered, Taken::as_typed};
    if (out_of_range)
        parsed.taken = parsed.value == 0 ? Taken::flushed : Taken::held;
    if (ended_early(piece, taken))
        parsed.taken = Taken::number_ended;
    return parsed;
}
