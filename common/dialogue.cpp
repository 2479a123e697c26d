#include "dialogue.h"

#include "system.h"
#include "warnings.h"

Input console_input;

namespace {

void mark_line_ended()
{
    console.line_ended();
}

}  // namespace

void start_console(const char* name)
{
    os::start_up();
    console.restart();
    start_warnings(name, console);
    console_input.start({flush_pending_output, mark_line_ended});
}

void tell_read_error(Input& input)
{
    if (int error = input.take_error(); error != 0)
        warn_failure("read", "standard input", error);
}

bool reject_answer(Input& input)
{
    if (!os::is_terminal(os::standard_input)) {
        RejectedAnswer answer = input.take_rejected();
        if (answer.line != 0)
            note_not_a_number(answer.line, {answer.bytes, answer.size});
        tell_read_error(input);
    }
    bool more = input.discard_line();
    tell_read_error(input);
    return more;
}
