#include "console.h"

#include "buffer_size.h"
#include "report.h"
#include "warnings.h"
#include "window.h"

namespace {

char console_buffer[buffer_size];

// Before the console is written out, the reports' finished rows; after it, the notes told with it.
void before_write()
{
    Report::flush_all();
}

}  // namespace

Output console{os::standard_output, "standard output", false, console_buffer, sizeof console_buffer, before_write,
               warn_failure, flush_notes};

void flush_pending_output()
{
    console.flush();
}

int finish_console()
{
    hold_window_open();
    console.flush();
    flush_notes();
    return exit_status();
}
