#include "report.h"

#include <cerrno>
#include <type_traits>  // std::is_same_v

#include "outputs.h"
#include "warnings.h"

namespace {

// Where the rows of a report refused go: nowhere.
Output refused;

// A call of the system made again while it is interrupted.
template <typename Call>
auto uninterrupted(Call call)
{
    for (;;) {
        auto result = call();
        if constexpr (std::is_same_v<decltype(result), os::Opened>) {
            if (result.error != EINTR)
                return result;
        } else if (result != EINTR) {
            return result;
        }
    }
}

}  // namespace

Report::Report(const char* file_name) : name_(file_name), rows_(&refused)
{
    // A second report while one is open would share its buffer: it is one the program cannot make.
    if (report_bound()) {
        warn_failure("create", file_name, EMFILE);
        return;
    }
    rows_ = &bind_report(os::no_file, file_name);
    rows_->hold();
    if (int error = look(); error != 0) {
        warn_report_not_made(name_, error);
        failed_at_start_ = error;
        told_ = error;
    }
}

int Report::look()
{
    // A report that a standard stream goes to or comes from is never opened for writing: neither what
    // the program writes there nor the answers read from it are lost in it.
    if (int stream = os::standard_stream_of(name_); stream != 0)
        return stream;
    os::Opened held = uninterrupted([this] { return os::hold_report(name_); });
    if (held.file != os::no_file) {
        file_ = held.file;
        return 0;
    }
    if (held.error != 0)
        return held.error;
    return uninterrupted([] { return os::check_report_folder(); });
}

void Report::end_row()
{
    any_row_ = true;
    if (rows_ == &refused || made_ || given_up_)
        return;
    if (int error = make(); error != 0) {
        // Not made at the start either: tried once more, and nothing more to tell.
        given_up_ = true;
        rows_->drop();
        if (failed_at_start_ == 0) {
            warn_failure("create", name_, error);
            told_ = error;
        }
        return;
    }
    made_ = true;
    rows_->set_file(file_);
    rows_->release();
    if (failed_at_start_ != 0) {
        tell_made_after_all(name_);
        failed_at_start_ = 0;
        told_ = 0;
    }
}

int Report::make()
{
    if (file_ != os::no_file)
        return uninterrupted([this] { return os::empty_report(file_); });
    if (int stream = os::standard_stream_of(name_); stream != 0)
        return stream;
    os::Opened created = uninterrupted([this] { return os::create_report(name_); });
    file_ = created.file;
    return created.error;
}

Report::~Report() noexcept(false)
{
    // A report unbound before its end was closed at a stop signal, which ends the program.
    if (rows_ == &refused || !report_bound())
        return;
    // A failure told during the run, before the closing lines; one met from here on is told once, now.
    int told = told_ != 0 ? told_ : rows_->error();
    if (made_)
        write_out_report();
    else
        rows_->drop();
    // An interrupted close has closed the file all the same; one held and never made is left alone.
    if (file_ != os::no_file) {
        int error = os::close_report(file_);
        if (made_ && error == os::error_removed) {
            warn_removed(rows_->name());
        } else if (made_ && error != 0 && error != EINTR && !rows_->failed()) {
            rows_->drop();
            warn_failure("write", rows_->name(), error);
        }
    }
    if (any_row_ && told != 0 && os::is_terminal(os::standard_error))
        tell_not_written_whole(name_, told);
    unbind_report();
}
