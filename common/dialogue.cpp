#include "dialogue.h"

#include "error_text.h"
#include "escape.h"
#include "format.h"
#include "parse.h"
#include "standard_error.h"
#include "system.h"
#include "utf8.h"

namespace {

// The line of input that a note names: none where the answers are typed at a terminal, whose note comes
// right after the line typed.
std::size_t told_line(std::size_t line)
{
    return os::is_terminal(os::standard_input) ? no_line : line;
}

}  // namespace

void warn_read_error(Input& input)
{
    if (input.has_error())
        warn({"cannot read standard input: ", error_text(input.fetch_error())});
}

bool reject_answer(Input& input)
{
    AnswerText answer = input.consume_rejected();
    if (answer.line != 0)
        note(told_line(answer.line), {shown_answer({answer.bytes, answer.size}), " is not a number"});
    warn_read_error(input);
    bool more = input.discard_line();
    warn_read_error(input);
    return more;
}

namespace {

// Notes that the number just read from `input` was read as `value`, and what `after` says.
void note_read_as(Input& input, std::string_view value, std::string_view after = {})
{
    AnswerText answer = input.taken_answer();
    note(told_line(answer.line), {shown_answer({answer.bytes, answer.size}), " read as ", value, after});
    // Looking at the rest of the answer may have met a read error.
    warn_read_error(input);
}

}  // namespace

void note_taken(Input& input, integer answer)
{
    char value[number_text_size];
    note_read_as(input, format_integer(answer, value));
}

void note_taken(Input& input, real answer)
{
    char value[number_text_size];
    note_read_as(input, format_real(answer, value));
}

namespace {

// Notes that the character just read from `input`, from a longer word, was read as `answer`, and what
// `after` says.
void note_character_read_as(Input& input, char answer, std::string_view after)
{
    // The character as a note shows an answer's bytes: one byte of a longer UTF-8 character escaped.
    char value[most_shown_per_byte];
    note_read_as(input, {value, escape_for_terminal({&answer, 1}, value)}, after);
}

// Returns whether `word` is a number as the programs read a real, whole.
bool is_real_number(std::string_view word)
{
    Parsed<real> parsed = parse_real(word);
    return parsed.read == Read::answered && parsed.size == word.size();
}

}  // namespace

void note_taken(Input& input, char answer)
{
    note_character_read_as(input, answer, {});
}

void note_taken(Input& input, const char* answer)
{
    AnswerText word = input.taken_answer();
    std::string_view kept{answer, input.kept_size()};
    note(told_line(word.line),
         {shown_answer({word.bytes, word.size}), " cut to ", count(kept.size()), " bytes: ", shown_answer(kept)});
}

void note_answer(Input& input, std::string_view answer, std::string_view said)
{
    note(told_line(input.answer_line()), {shown_answer(answer), " ", said});
}

void note_shared(Input& input)
{
    AnswerText answer = input.shared_answer();
    note(told_line(answer.line),
         {shown_answer({answer.bytes, answer.size}), " and the rest of this line go to the next questions"});
}

void note_word(Input& input, std::string_view kept)
{
    if (!input.not_utf8_told() && !is_utf8(kept)) {
        input.count_not_utf8_told();
        note(told_line(input.answer_line()),
             {shown_answer(kept), " is not UTF-8 text; its bytes are kept as they are"});
    }
    // A number is read as one, whatever its sign: only another word would be taken for a formula.
    if (kept.size() > 1 && is_formula_start(kept[0]) && !is_real_number(kept))
        note(told_line(input.answer_line()),
             {shown_answer(kept), " begins with '", kept.substr(0, 1), "': a spreadsheet may read it as a formula"});
}

void note_character(Input& input, char answer, bool taken, const Untaken& untaken)
{
    if (input.taken() != Taken::as_typed)
        note_character_read_as(input, answer, taken ? std::string_view{} : untaken.said_of_word);
    else
        note_answer(input, {&answer, 1}, untaken.said);
}

void note_unread(Input& input)
{
    AnswerText answer = input.unread_answer();
    if (answer.line != 0)
        note(told_line(answer.line),
             {shown_answer({answer.bytes, answer.size}), " and what follows not read: the run had ended"});
}

void note_ended_inside(std::size_t begun, std::string_view unfinished)
{
    if (begun != 0)
        note(told_line(begun), {unfinished});
}

void note_ended_at(std::size_t begun, std::string_view question, integer number, integer held, std::string_view one,
                   std::string_view many)
{
    std::string_view ended = "the input ended at ";
    std::string_view holds = " of the student begun here; the row holds ";
    auto asked = static_cast<std::size_t>(number);
    if (held == 0)
        note(told_line(begun), {ended, question, " no. ", count(asked), holds, "no ", one});
    else
        note(told_line(begun), {ended, question, " no. ", count(asked), holds, count(static_cast<std::size_t>(held)),
                                " ", held == 1 ? one : many});
}

void note_limit(Input& input, std::string_view reached)
{
    note(told_line(input.answer_line()), {reached});
}
