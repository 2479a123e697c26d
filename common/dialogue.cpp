#include "dialogue.h"

#include "format.h"
#include "notes.h"
#include "system.h"
#include "warnings.h"

Input console_input;

namespace {

// Notes on the answers are told only where they do not come from a terminal: there the question asked
// again, or the answer on the screen, tells it already.
bool notes_told()
{
    return !os::is_terminal(os::standard_input);
}

}  // namespace

void tell_read_error(Input& input)
{
    if (input.has_error())
        warn_failure("read", "standard input", input.take_error());
}

bool reject_answer(Input& input)
{
    if (notes_told()) {
        AnswerText answer = input.take_rejected();
        if (answer.line != 0)
            note_not_a_number(answer.line, {answer.bytes, answer.size});
        tell_read_error(input);
    }
    bool more = input.discard_line();
    tell_read_error(input);
    return more;
}

namespace {

// Tells that the number just read from `input` was read as `value`.
void tell_read_as(Input& input, std::string_view value)
{
    if (!notes_told())
        return;
    AnswerText answer = input.taken_answer();
    note_read_as(answer.line, {answer.bytes, answer.size}, value);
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

void tell_taken(Input& input, const char* answer)
{
    if (!notes_told())
        return;
    AnswerText word = input.taken_answer();
    // The field keeps its bytes up to its terminating zero, an answer's own zero bytes among them.
    note_cut(word.line, {word.bytes, word.size}, {answer, input.kept_size()});
}

void tell_limit(Input& input, std::string_view reached)
{
    if (notes_told())
        note_limit(input.answer_line(), reached);
}
