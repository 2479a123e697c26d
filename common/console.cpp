#include "console.h"

#include "report.h"
#include "warnings.h"

namespace {

char console_buffer[64 * 1024];

}  // namespace

Output console{os::standard_output, "standard output", false,          console_buffer, sizeof console_buffer,
               Report::flush_all,   warn_failure};

void flush_pending_output()
{
    console.flush();
}

int finish_console()
{
    console.flush();
    return exit_status();
}
