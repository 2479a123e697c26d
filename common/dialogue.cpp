#include "dialogue.h"

#include "format.h"
#include "notes.h"
#include "shown.h"
#include "system.h"
#include "warnings.h"

namespace {

// The line of input that a note names: none where the answers are typed at a terminal, whose note comes
// right after the line typed.
std::size_t told_line(std::size_t line)
{
    return os::is_terminal(os::standard_input) ? 0 : line;
}

}  // namespace

void tell_read_error(Input& input)
{
    if (input.has_error())
        warn_failure("read", "standard input", input.take_error());
}

bool reject_answer(Input& input)
{
    AnswerText answer = input.take_rejected();
    if (answer.line != 0)
        note_not_a_number(told_line(answer.line), {answer.bytes, answer.size});
    tell_read_error(input);
    bool more = input.discard_line();
    tell_read_error(input);
    return more;
}

namespace {

// Tells that the number just read from `input` was read as `value`.
void tell_read_as(Input& input, std::string_view value)
{
    AnswerText answer = input.taken_answer();
    note_read_as(told_line(answer.line), {answer.bytes, answer.size}, value);
    // Looking at the rest of the answer may have met a read error.
    tell_read_error(input);
}

}  // namespace

void tell_taken(Input& input, integer answer)
{
    char value[number_text_size];
    tell_read_as(input, format_integer(answer, value));
}

void tell_taken(Input& input, real answer)
{
    char value[number_text_size];
    tell_read_as(input, format_real(answer, value));
}

void tell_taken(Input& input, char answer)
{
    // The character as a note shows an answer's bytes: one byte of a longer UTF-8 character escaped.
    char value[most_shown_per_byte];
    tell_read_as(input, {value, show_bytes({&answer, 1}, value)});
}

void tell_taken(Input& input, const char* answer)
{
    AnswerText word = input.taken_answer();
    note_cut(told_line(word.line), {word.bytes, word.size}, {answer, input.kept_size()});
}

void tell_answer(Input& input, std::string_view answer, std::string_view said)
{
    note_answer(told_line(input.answer_line()), answer, said);
}

void tell_unread(Input& input)
{
    AnswerText answer = input.unread_answer();
    if (answer.line != 0)
        note_answer(told_line(answer.line), {answer.bytes, answer.size}, "and what follows not read: the run had ended");
}

void tell_ended_inside(std::size_t begun, std::string_view unfinished)
{
    if (begun != 0)
        note_limit(told_line(begun), unfinished);
}

void tell_limit(Input& input, std::string_view reached)
{
    note_limit(told_line(input.answer_line()), reached);
}
