#include "report.h"

#include <cerrno>

#include "outputs.h"
#include "warnings.h"

namespace {

// Where the rows of a report refused go: nowhere.
Output refused;

}  // namespace

Report::Report(const char* file_name) : rows_(&refused)
{
    // A second report while one is open would share its buffer: it is one the program cannot open.
    if (report_bound()) {
        warn_failure("create", file_name, EMFILE);
        return;
    }
    os::Opened opened;
    do
        opened = os::create_report(file_name);
    while (opened.error == EINTR);
    rows_ = &bind_report(opened.file, file_name);
    if (opened.file == os::no_file) {
        rows_->drop();
        warn_failure("create", file_name, opened.error);
    }
}

Report::~Report()
{
    if (rows_ == &refused)
        return;
    write_out_report();
    // An interrupted close has closed the file all the same.
    if (rows_->file() != os::no_file) {
        int error = os::close_report(rows_->file());
        if (error == os::error_removed) {
            warn_removed(rows_->name());
        } else if (error != 0 && error != EINTR && !rows_->failed()) {
            rows_->drop();
            warn_failure("write", rows_->name(), error);
        }
    }
    unbind_report();
}
