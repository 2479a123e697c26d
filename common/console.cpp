#include "console.h"

#include "report.h"
#include "warnings.h"

namespace {

char console_buffer[64 * 1024];

// Before a block of the console goes out: the reports' finished rows, and the notes told with it.
void before_block()
{
    Report::flush_all();
    flush_notes();
}

}  // namespace

Output console{os::standard_output, "standard output", false, console_buffer, sizeof console_buffer, before_block,
               warn_failure};

void flush_pending_output()
{
    before_block();
    console.flush();
}

int finish_console()
{
    console.flush();
    flush_notes();
    return exit_status();
}
