#pragma once

// The console dialogue: writing prompts, results and report rows, and asking for answers.

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "console.h"
#include "input.h"
#include "report.h"
#include "types.h"

// Warns of the error that ended `input`, if one did and it has not been told yet.
void tell_read_error(Input& input);

// Drops the malformed number just read from `input` and the rest of its line, after a note that tells the
// answer (and, where the answers are not typed at a terminal, the line it began on). Returns false if the
// end of input came first.
bool reject_answer(Input& input);

// Tells how the answer just read from `input`, which it did not take as typed, was taken: a number or a
// character as `answer`, or a word cut to what the field `answer` kept. Each note on an answer names the
// line of input it began on, but where the answers are typed at a terminal: there it follows the line.
void tell_taken(Input& input, integer answer);
void tell_taken(Input& input, real answer);
void tell_taken(Input& input, const char* answer);
void tell_taken(Input& input, char answer);

// Tells of `answer`, the answer just read from `input` as it was taken, what `said` says of it, after
// the answer in quotes; nothing more of the input is read for it.
void tell_answer(Input& input, std::string_view answer, std::string_view said);

// Tells, once the dialogue has ended, of an answer left in `input` that no question took, if there is
// one: what the reader holds and, from a file, the rest of it.
void tell_unread(Input& input);

// Tells that the input ended inside `unfinished`, whose first answer began on line `begun`, which is
// therefore dropped.
void tell_ended_inside(std::size_t begun, std::string_view unfinished);

// Tells that the last answer read from `input` reached the limit that `reached` names, after which the
// answers go to the next question.
void tell_limit(Input& input, std::string_view reached);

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
        Read read = console_input.read(answer);
        // An error that ended the read is told before anything said of its answer.
        if (console_input.has_error())
            tell_read_error(console_input);
        if (read == Read::answered && console_input.taken() != Taken::as_typed)
            tell_taken(console_input, answer);
        if (read != Read::malformed)
            return read == Read::answered;
        if (!reject_answer(console_input))
            return false;
    }
}
