#include "report.h"

#include <cerrno>

#include "warnings.h"

namespace {

constexpr std::size_t buffer_size = 64 * 1024;
Report* first_open_report = nullptr;

}  // namespace

// The report's buffer is on the heap: a function that makes a report keeps a small stack.
Report::Report(const char* file_name)
    : Output(-1, file_name, true, new char[buffer_size], buffer_size, nullptr, warn_failure)
{
    os::Opened opened;
    do
        opened = os::create_report(file_name);
    while (opened.error == EINTR);
    file_ = opened.file;
    if (file_ < 0)
        fail("create", opened.error);
    next_open_ = first_open_report;
    first_open_report = this;
}

Report::~Report()
{
    flush();
    // An interrupted close has closed the file all the same.
    if (file_ >= 0) {
        int error = os::close_report(file_);
        if (error != 0 && error != EINTR)
            fail("write", error);
    }
    for (Report** link = &first_open_report; *link; link = &(*link)->next_open_) {
        if (*link == this) {
            *link = next_open_;
            break;
        }
    }
    delete[] buffer();
}

void Report::flush_all()
{
    for (Report* report = first_open_report; report; report = report->next_open_)
        report->flush();
}
