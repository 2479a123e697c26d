#pragma once

// The console dialogue: writing prompts, results and report rows, and asking for answers.

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "console.h"
#include "input.h"
#include "report.h"
#include "types.h"

// The console input, on standard input.
extern Input console_input;

// Warns of the error that ended `input`, if one did and it has not been told yet.
void tell_read_error(Input& input);

// Drops the malformed number just read from `input` and the rest of its line. When standard input is not
// a terminal, where the question asked again would go unseen, a note first tells the answer and the line
// it began on. Returns false if the end of input came first.
bool reject_answer(Input& input);

// Tells, when standard input is not a terminal, how the answer just read from `input`, which it did not
// take as typed, was taken: a number as `answer`, or a word cut to what the field `answer` kept.
void tell_taken(Input& input, integer answer);
void tell_taken(Input& input, real answer);
void tell_taken(Input& input, const char* answer);

// Tells, when standard input is not a terminal, that the last answer read from `input` reached the limit
// that `reached` names, after which the answers go to the next question.
void tell_limit(Input& input, std::string_view reached);

// A number or a character is read here once read_answer_here has not read it.
inline Read read_answer(integer& answer) { return console_input.read_integer_elsewhere(answer); }
inline Read read_answer(real& answer) { return console_input.read_real_elsewhere(answer); }
inline Read read_answer(char& answer) { return console_input.read_character_elsewhere(answer); }

// Reads `answer` where nearly every one lies, taken as typed, with nothing to tell of it; tells whether it did.
[[gnu::always_inline]] inline bool read_answer_here(integer& answer) { return console_input.read_integer_here(answer); }
[[gnu::always_inline]] inline bool read_answer_here(real& answer) { return console_input.read_real_here(answer); }
[[gnu::always_inline]] inline bool read_answer_here(char& answer) { return console_input.read_character_here(answer); }
template <typename Answer>
bool read_answer_here(Answer&)
{
    return false;
}
template <std::size_t capacity>
Read read_answer(char (&field)[capacity])
{
    return console_input.read_word(field, capacity);
}

// Writes `prompt` (a text, or a function that writes the prompt in pieces) and reads `answer`: a word
// field, an integer, a real or a character. A malformed number is not taken: the rest of its line is
// discarded and the whole question is asked again. An answer taken otherwise than typed is told. Returns
// false when the input ends before an answer.
template <typename Prompt, typename Answer>
bool ask(const Prompt& prompt, Answer& answer)
{
    for (;;) {
        if constexpr (std::is_invocable_v<const Prompt&>)
            prompt();
        else
            console << prompt;
        if (read_answer_here(answer))
            return true;
        Read read = read_answer(answer);
        // An error that ended the read is told before anything said of its answer.
        if (console_input.has_error())
            tell_read_error(console_input);
        if constexpr (!std::is_same_v<Answer, char>) {
            if (read == Read::answered && console_input.taken() != Taken::as_typed)
                tell_taken(console_input, answer);
        }
        if (read != Read::malformed)
            return read == Read::answered;
        if (!reject_answer(console_input))
            return false;
    }
}
