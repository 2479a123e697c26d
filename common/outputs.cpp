#include "outputs.h"

#include "buffer_size.h"
#include "error_text.h"
#include "standard_error.h"

namespace {

void write_out_errors();

char console_buffer[buffer_size];
// Room for the notes that wait for the console's next block; a warning goes out at once, after them.
char error_buffer[buffer_size];
char report_buffer[buffer_size];

Output report{os::no_file, "", true, report_buffer, sizeof report_buffer, write_out_report};
bool report_is_bound = false;

// A standard error that fills up is written out alone, so that the console's blocks stay whole. If
// standard error cannot be written itself, nothing is left to tell.
void write_out_errors()
{
    error_output.write_out();
}

// Warns of each failure the write-outs met, after them all: never from inside one. The console's is
// warned of before the report's, as the programs have always told the two; both are taken before the
// first warning, which writes out what the outputs hold and would otherwise tell the second ahead of it.
void warn_failures()
{
    int console_error = console.fetch_failure();
    int report_error = report.fetch_failure();
    if (console_error != 0)
        warn({"cannot write ", console.name(), ": ", error_text(console_error)});
    if (report_error != 0)
        warn({"cannot write ", report.name(), ": ", error_text(report_error)});
}

}  // namespace

// A stop signal gives up the console and standard error at their next write-out, or the one it interrupts;
// the report's rows go on to be written whole.
Output console{os::standard_output, "standard output", false, console_buffer, sizeof console_buffer, flush_output,
               stop_program};
Output error_output{os::standard_error, "standard error", false, error_buffer, sizeof error_buffer, write_out_errors,
                    stop_program};

void start_outputs()
{
    console.restart();
    error_output.restart();
}

void flush_output()
{
    // The report's finished rows first: the console may wait on a slow reader, and a program stopped there
    // has kept them. The console's text next, then the notes held for it, which are told after it.
    report.write_out();
    console.write_out();
    error_output.write_out();
    warn_failures();
}

void stop_program()
{
    // A report not made yet holds its rows back (write_out() writes nothing then), and leaves the earlier
    // report as it was.
    if (report_is_bound) {
        report.write_out();
        if (report.file() != os::no_file)
            os::close_report(report.file());
        report_is_bound = false;
    }
    os::end_by_stop(os::stop_signal());
}

bool is_report_bound() noexcept
{
    return report_is_bound;
}

Output& bind_report(os::File file, const char* name) noexcept
{
    report.open(file, name);
    report_is_bound = true;
    return report;
}

void write_out_report()
{
    report.write_out();
    if (report.failure_untold())
        flush_output();
}

void unbind_report() noexcept
{
    report_is_bound = false;
}
