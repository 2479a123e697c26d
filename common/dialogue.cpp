#include "dialogue.h"

#include "format.h"
#include "notes.h"
#include "parse.h"
#include "escape.h"
#include "system.h"
#include "utf8.h"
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
        warn_failure("read", "standard input", input.fetch_error());
}

bool reject_answer(Input& input)
{
    AnswerText answer = input.consume_rejected();
    if (answer.line != 0)
        note_not_a_number(told_line(answer.line), {answer.bytes, answer.size});
    tell_read_error(input);
    bool more = input.discard_line();
    tell_read_error(input);
    return more;
}

namespace {

// Tells that the number just read from `input` was read as `value`, and what `after` says.
void tell_read_as(Input& input, std::string_view value, std::string_view after = {})
{
    AnswerText answer = input.taken_answer();
    note_read_as(told_line(answer.line), {answer.bytes, answer.size}, value, after);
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

namespace {

// Tells that the character just read from `input`, from a longer word, was read as `answer`, and what
// `after` says.
void tell_character_read_as(Input& input, char answer, std::string_view after)
{
    // The character as a note shows an answer's bytes: one byte of a longer UTF-8 character escaped.
    char value[most_shown_per_byte];
    tell_read_as(input, {value, escape_for_terminal({&answer, 1}, value)}, after);
}

// Tells whether `word` is a number as the programs read a real, whole.
bool is_real_number(std::string_view word)
{
    Parsed<real> parsed = parse_real(word);
    return parsed.read == Read::answered && parsed.size == word.size();
}

}  // namespace

void tell_taken(Input& input, char answer)
{
    tell_character_read_as(input, answer, {});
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

void tell_shared(Input& input)
{
    AnswerText answer = input.shared_answer();
    note_answer(told_line(answer.line), {answer.bytes, answer.size},
                "and the rest of this line go to the next questions");
}

void tell_word(Input& input, std::string_view kept)
{
    if (!input.not_utf8_told() && !is_utf8(kept)) {
        input.count_not_utf8_told();
        note_not_utf8(told_line(input.answer_line()), kept);
    }
    // A number is read as one, whatever its sign: only another word would be taken for a formula.
    if (kept.size() > 1 && begins_formula(kept[0]) && !is_real_number(kept))
        note_formula(told_line(input.answer_line()), kept);
}

void tell_character(Input& input, char answer, bool taken, const Untaken& untaken)
{
    if (input.taken() != Taken::as_typed)
        tell_character_read_as(input, answer, taken ? std::string_view{} : untaken.said_of_word);
    else
        tell_answer(input, {&answer, 1}, untaken.said);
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

void tell_ended_at(std::size_t begun, std::string_view question, integer number, integer held, std::string_view one,
                   std::string_view many)
{
    note_ended_at(told_line(begun), question, static_cast<std::size_t>(number), static_cast<std::size_t>(held), one,
                  many);
}

void tell_limit(Input& input, std::string_view reached)
{
    note_limit(told_line(input.answer_line()), reached);
}
