#include "report.h"

#include <cerrno>

#include "buffer_size.h"
#include "warnings.h"

namespace {

// One report is open at a time in each program, so one buffer, made with the program as the console's is,
// serves them all: nothing is allocated while the program runs, where an allocation could fail.
char report_buffer[buffer_size];
Report* open_report = nullptr;

}  // namespace

Report::Report(const char* file_name)
    : Output(os::no_file, file_name, true, report_buffer, sizeof report_buffer, nullptr, warn_failure)
{
    // A second report while one is open would share its buffer: it is one the program cannot open.
    if (open_report) {
        fail("create", EMFILE);
        return;
    }
    os::Opened opened;
    do
        opened = os::create_report(file_name);
    while (opened.error == EINTR);
    file_ = opened.file;
    if (file_ == os::no_file)
        fail("create", opened.error);
    open_report = this;
}

Report::~Report()
{
    flush();
    // An interrupted close has closed the file all the same.
    if (file_ != os::no_file) {
        int error = os::close_report(file_);
        if (error == os::error_removed)
            warn_removed(name_);
        else if (error != 0 && error != EINTR)
            fail("write", error);
    }
    if (open_report == this)
        open_report = nullptr;
}

void Report::flush_all()
{
    if (open_report)
        open_report->flush();
}
