#pragma once

// The console dialogue: writing prompts, results and report rows, and asking for answers.

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "console.h"
#include "input.h"
#include "report.h"
#include "types.h"

// Warns of the error that ended `input`, if one did and it has not been warned of yet.
void warn_read_error(Input& input);

// Drops the malformed number just read from `input` and the rest of its line, after a note that shows the
// answer (and, where the answers are not typed at a terminal, the line it began on). Returns false if the
// end of input came first.
bool reject_answer(Input& input);

// Notes how the answer just read from `input`, which it did not take as typed, was taken: a number or a
// character as `answer`, or a word cut to what the field `answer` kept. Each note on an answer names the
// line of input it began on, but where the answers are typed at a terminal: there it follows the line.
void note_taken(Input& input, integer answer);
void note_taken(Input& input, real answer);
void note_taken(Input& input, const char* answer);
void note_taken(Input& input, char answer);

// Notes of `answer`, the answer just read from `input` as it was taken, what `said` says of it, after
// the answer in quotes; nothing more of the input is read for it.
void note_answer(Input& input, std::string_view answer, std::string_view said);

// Notes that the answer just read from `input`, taken as typed with no note of its own, began on a line
// that an earlier answer was taken from, so that it and the rest of its line go to other questions than
// they were typed for (once a line: Input::fetch_shared() says when), showing only what the read took.
void note_shared(Input& input);

// Returns whether a spreadsheet may read a cell that begins with `c` as a formula.
constexpr bool is_formula_start(char c) noexcept
{
    return c == '=' || c == '+' || c == '-' || c == '@';
}

// Notes of the word just read from `input`, of which its field kept `kept`, what a reader of the report
// should know: that it is not UTF-8 text (once a run), and that a spreadsheet may read it as a formula.
void note_word(Input& input, std::string_view kept);

// What is said of a character that a character question does not take: `said` after it in quotes when
// it was typed alone, `said_of_word` after "read as C" when a longer word began with it.
struct Untaken {
    std::string_view said;
    std::string_view said_of_word;
};

// Notes of the character `answer` just read from `input`, one taken from a longer word or one that its
// question does not take (`taken` says whether it does), what is said of it: how it was taken, and that
// the question does not take it, in one note.
void note_character(Input& input, char answer, bool taken, const Untaken& untaken);

// Notes, once the dialogue has ended, an answer left in `input` that no question took, if there is one:
// what the reader holds and, from a file, the rest of it.
void note_unread(Input& input);

// Notes that the input ended inside `unfinished`, whose first answer began on line `begun`, which is
// therefore dropped.
void note_ended_inside(std::size_t begun, std::string_view unfinished);

// Notes that the input ended at the `question` numbered `number` of the student whose first answer began
// on line `begun`, whose row therefore holds `held` of what the questions give: `one` or `many`.
void note_ended_at(std::size_t begun, std::string_view question, integer number, integer held, std::string_view one,
                   std::string_view many);

// Notes that the last answer read from `input` reached the limit that `reached` names, after which the
// answers go to the next question.
void note_limit(Input& input, std::string_view reached);

// Notes what is said of the answer just read from `input` into `answer`: how it was taken, where that
// was not as typed; and of a word, what note_word() notes. The checks come first and inline: nearly every
// answer has nothing said of it.
template <typename Answer>
void note_answer_read(Input& input, Answer& answer)
{
    if (input.taken() != Taken::as_typed)
        note_taken(input, answer);
    if constexpr (std::is_array_v<Answer>) {
        std::string_view kept{answer, input.kept_size()};
        if (!input.kept_ascii() || (kept.size() > 1 && is_formula_start(kept[0])))
            note_word(input, kept);
    }
}

// Writes `prompt` (a text, or a function that writes the prompt in pieces), reads `answer` and calls
// `note_read()` to note what is said of it, as ask() does; `own_note()` returns whether note_read() has a
// note of its own of it.
template <typename Prompt, typename Answer, typename OwnNote, typename NoteRead>
bool ask_and_note(const Prompt& prompt, Answer& answer, OwnNote own_note, NoteRead note_read)
{
    for (;;) {
        if constexpr (std::is_invocable_v<const Prompt&>)
            prompt();
        else
            console << prompt;
        Read read = console_input.read(answer);
        // The news of a read, both rare, is looked at once: an error that ended it, warned of before
        // anything said of its answer, and an answer begun on the line of the one before, which has no
        // other note then (it is noted in place of its own note, which excludes it).
        if (console_input.has_news()) [[unlikely]] {
            warn_read_error(console_input);
            if (console_input.fetch_shared() && read == Read::answered && !own_note())
                note_shared(console_input);
        }
        if (read == Read::answered) {
            note_read();
            return true;
        }
        if (read == Read::ended || !reject_answer(console_input))
            return false;
    }
}

// Writes `prompt` (a text, or a function that writes the prompt in pieces) and reads `answer`: a word
// field, an integer, a real or a character. A malformed number is not taken: the rest of its line is
// discarded and the whole question is asked again. What is said of an answer taken is noted
// (note_answer_read), or that it went to another question than it was typed for (note_shared). Returns
// false when the input ends before an answer.
template <typename Prompt, typename Answer>
bool ask(const Prompt& prompt, Answer& answer)
{
    return ask_and_note(
        prompt, answer, [] { return console_input.taken() != Taken::as_typed; },
        [&answer] { note_answer_read(console_input, answer); });
}

// Asks for a character as ask() does, for a question that takes the characters that `takes` accepts;
// another is noted with what `untaken` says (note_character).
template <typename Prompt, typename Takes>
bool ask(const Prompt& prompt, char& answer, Takes takes, const Untaken& untaken)
{
    return ask_and_note(
        prompt, answer, [&answer, &takes] { return console_input.taken() != Taken::as_typed || !takes(answer); },
        [&answer, &takes, &untaken] {
            if (console_input.taken() != Taken::as_typed || !takes(answer))
                note_character(console_input, answer, takes(answer), untaken);
        });
}
