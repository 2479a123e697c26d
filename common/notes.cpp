#include "notes.h"

#include <charconv>  // std::to_chars
#include <cstdint>

#include "shown.h"
#include "utf8.h"
#include "warnings.h"

namespace {

constexpr std::size_t most_shown = shown_answer_size / most_shown_per_byte;

// Room for the decimal text of any size.
constexpr std::size_t decimal_size = 24;

// The decimal text of `number`, kept in `text`.
std::string_view decimal(std::size_t number, char (&text)[decimal_size])
{
    // As 32 bits where it fits, std::to_chars's shorter path.
    if (number <= UINT32_MAX)
        return {text, std::to_chars(text, text + decimal_size, static_cast<std::uint32_t>(number)).ptr};
    return {text, std::to_chars(text, text + decimal_size, number).ptr};
}

}  // namespace

std::string_view shown_answer(std::string_view answer, char (&shown)[shown_answer_size]) noexcept
{
    if (answer.size() > most_shown)
        answer = answer.substr(0, utf8_cut(answer.substr(0, most_shown), answer.substr(most_shown)));
    return {shown, show_bytes(answer, shown)};
}

void note_not_a_number(std::size_t line, std::string_view answer)
{
    char number[decimal_size];
    char shown[shown_answer_size];
    note({"line ", decimal(line, number), ": '", shown_answer(answer, shown), "' is not a number"});
}

void note_read_as(std::size_t line, std::string_view answer, std::string_view value)
{
    char number[decimal_size];
    char shown[shown_answer_size];
    note({"line ", decimal(line, number), ": '", shown_answer(answer, shown), "' read as ", value});
}

void note_cut(std::size_t line, std::string_view answer, std::string_view kept)
{
    char number[decimal_size];
    char shown[shown_answer_size];
    char size[decimal_size];
    char shown_kept[shown_answer_size];
    note({"line ", decimal(line, number), ": '", shown_answer(answer, shown), "' cut to ", decimal(kept.size(), size),
          " bytes: '", shown_answer(kept, shown_kept), "'"});
}

void note_limit(std::size_t line, std::string_view reached)
{
    char number[decimal_size];
    note({"line ", decimal(line, number), ": ", reached});
}
