#include "outputs.h"

#include <initializer_list>

#include "buffer_size.h"
#include "error_text.h"

namespace {

void write_out_notes();

char console_buffer[buffer_size];
// Room for the notes that wait for the console's next block; a warning goes out at once, after them.
char error_buffer[buffer_size];
char report_buffer[buffer_size];

// A stop signal gives up the console and standard error at their next write-out, or the one it interrupts;
// the report's rows go on to be written whole.
Output errors{os::standard_error, "standard error", false, error_buffer, sizeof error_buffer, write_out_notes,
              stop_program};
Output report{os::no_file, "", true, report_buffer, sizeof report_buffer, write_out_report};
bool report_is_bound = false;

// The program's name, with which every line on standard error begins.
std::string_view name;
// A write-out of the console or the report has failed.
bool any_write_failed = false;

// Standard error is another file than standard output: notes are held for the console's next block.
bool notes_held = false;
// Whether a note has been told yet in this run.
bool any_note = false;

// A standard error that fills up is written out alone, so that the console's blocks stay whole. If
// standard error cannot be written itself, nothing is left to tell.
void write_out_notes()
{
    errors.write_out();
}

// On a screen that shows both standard output and standard error, a warning starts on a line of its own
// when the console's line is unended.
Output& start_warning_line()
{
    if (!console.at_line_start() && os::is_terminal(os::standard_error) && os::is_terminal(os::standard_output))
        errors << "\n";
    return errors;
}

// Tells each failure the write-outs met, after them all: never from inside one. The console's is told
// before the report's, as the programs have always told the two.
void tell_failures()
{
    for (Output* stream : {&console, &report}) {
        if (int error = stream->take_failure(); error != 0) {
            start_warning_line() << name << ": cannot write " << stream->name() << ": " << error_text(error) << "\n";
            errors.write_out();
            any_write_failed = true;
        }
    }
}

}  // namespace

Output console{os::standard_output, "standard output", false, console_buffer, sizeof console_buffer, flush_output,
               stop_program};

void start_outputs(const char* program_name)
{
    name = program_name;
    any_write_failed = false;
    console.restart();
    notes_held = !os::outputs_shared();
    any_note = false;
    errors.restart();
}

void flush_output()
{
    // The report's finished rows first: the console may wait on a slow reader, and a program stopped there
    // has kept them. The console's text next, then the notes held for it, which are told after it.
    report.write_out();
    console.write_out();
    errors.write_out();
    tell_failures();
}

Output& begin_warning()
{
    flush_output();
    return start_warning_line();
}

void end_warning()
{
    errors.write_out();
}

namespace {

// A note held: the first writes out what the outputs hold before it, as a note not held would.
void hold_note()
{
    if (!any_note) {
        flush_output();
        any_note = true;
    }
}

}  // namespace

Output& begin_note()
{
    if (!notes_held)
        return begin_warning();
    hold_note();
    return errors;
}

void end_note()
{
    if (!notes_held)
        end_warning();
}

void put_note(std::string_view line)
{
    if (!notes_held) {
        begin_warning() << line;
        end_warning();
        return;
    }
    hold_note();
    errors << line;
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

void put_note_at_once(std::string_view line)
{
    if (!notes_held) {
        put_note(line);
        return;
    }
    errors << line;
    write_out_notes();
    tell_failures();
}

bool report_bound() noexcept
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

std::string_view program_name() noexcept
{
    return name;
}

bool write_failed() noexcept
{
    return any_write_failed;
}
