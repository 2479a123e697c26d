#include "console.h"

#include "standard_error.h"
#include "system.h"
#include "window.h"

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
    start_outputs();
    start_standard_error(name);
    // What the program has written goes out before it waits for an answer; a stop signal gives up the
    // wait.
    console_input.start({flush_output, mark_line_ended, stop_program});
}

int finish_console()
{
    hold_window_open();
    flush_output();
    return exit_status();
}
