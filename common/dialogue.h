#pragma once

// The console dialogue: writing prompts, results and report rows, and asking for answers.

#include <cstddef>
#include <type_traits>

#include "input.h"
#include "output.h"
#include "types.h"

// The console input, on standard input.
extern Input console_input;

// Starts the console of the program called `name`: warnings name it; a standard output that has been
// closed, or a pipe whose reader has gone, counts as one that cannot be written instead of ending the
// program; a standard stream the program was started without is held open on nothing.
void start_console(const char* name);

inline Read read_answer(integer& answer) { return console_input.read_integer(answer); }
inline Read read_answer(real& answer) { return console_input.read_real(answer); }
inline Read read_answer(char& answer) { return console_input.read_character(answer); }
template <std::size_t capacity>
Read read_answer(char (&field)[capacity])
{
    return console_input.read_word(field, capacity);
}

// Writes `prompt` (a text, or a function that writes the prompt in pieces) and reads `answer`: a word
// field, an integer, a real or a character. A malformed number is not taken: the rest of its line is
// discarded and the whole question is asked again. Returns false when the input ends before an answer.
template <typename Prompt, typename Answer>
bool ask(const Prompt& prompt, Answer& answer)
{
    for (;;) {
        if constexpr (std::is_invocable_v<const Prompt&>)
            prompt();
        else
            console << prompt;
        switch (read_answer(answer)) {
        case Read::answered:
            return true;
        case Read::ended:
            return false;
        case Read::malformed:
            if (!console_input.reject_answer())
                return false;
            break;
        }
    }
}
