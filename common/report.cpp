#include "report.h"

#include <cerrno>       // ENAMETOOLONG
#include <cstring>      // std::strlen, std::memcpy

#include "error_text.h"
#include "outputs.h"
#include "standard_error.h"

namespace {

// Where the rows of a report refused go: nowhere.
Output refused;

// Where an earlier report is read to be copied: a report is read a piece at a time, whatever its size.
char copied[64 * 1024];

// Puts `name` and `ending` together in `joined`, which is left empty where they do not fit.
void join(char (&joined)[256], const char* name, const char* ending)
{
    std::size_t size = std::strlen(name);
    std::size_t more = std::strlen(ending);
    joined[0] = '\0';
    if (size + more >= sizeof joined)
        return;
    std::memcpy(joined, name, size);
    std::memcpy(joined + size, ending, more + 1);
}

// Notes again that the report `name` was not written whole, if it was `made`, or not at all, and why
// (`error`, as first told); where it was the earlier report that could not be kept as NAME.bak
// (`not_kept`), says so.
void note_not_written(const char* name, bool made, bool not_kept, int error)
{
    if (made)
        note(no_line, {name, " was not written whole: ", error_text(error)}, Send::after_outputs);
    else if (not_kept)
        note(no_line,
             {name, " was not written: the earlier one could not be kept as ", name, ".bak: ", error_text(error)},
             Send::after_outputs);
    else
        note(no_line, {name, " was not written: ", error_text(error)}, Send::after_outputs);
}

}  // namespace

Report::Report(const char* file_name) : name_(file_name), rows_(&refused)
{
    join(kept_as_, file_name, ".bak");
    // A name a user who finds it left behind reads as the unfinished NAME.bak.
    join(copy_, file_name, ".bak.tmp");
    // A second report while one is open would share its buffer: it is one the program cannot make.
    if (is_report_bound()) {
        warn({"cannot create ", file_name, ": ", error_text(EMFILE)});
        return;
    }
    rows_ = &bind_report(os::no_file, file_name);
    rows_->hold();
    if (int error = look(); error != 0) {
        warn({"cannot create ", name_, ": ", error_text(error)});
        failed_at_start_ = error;
        told_ = error;
    }
}

int Report::look()
{
    os::Opened held = os::open_report(name_, false);
    if (held.file != os::no_file) {
        file_ = held.file;
        // Held, the report is this run's: a copy of it left by a run that was killed is no other's.
        remove_copy();
    }
    return held.error;
}

void Report::end_row()
{
    any_row_ = true;
    if (rows_ == &refused || made_ || given_up_)
        return;
    if (int error = make(); error != 0) {
        // Told all the same: NAME.bak is there to be found.
        if (kept_)
            note(no_line, {"the earlier ", name_, " kept as ", name_, ".bak"}, Send::at_once);
        given_up_ = true;
        rows_->drop();
        if (not_kept_) {
            warn({"cannot keep the earlier ", name_, " as ", name_, ".bak: ", error_text(error)});
            told_ = error;
        } else if (failed_at_start_ == 0) {
            // Not made at the start either: tried once more, and nothing more to tell.
            warn({"cannot create ", name_, ": ", error_text(error)});
            told_ = error;
        }
        return;
    }
    made_ = true;
    rows_->set_file(file_);
    rows_->release();
    // A kill from here on finds the header and the first row in the report, not an empty one.
    write_out_report();
    if (kept_)
        note(no_line, {"the earlier ", name_, " kept as ", name_, ".bak"}, Send::at_once);
    if (failed_at_start_ != 0) {
        withdraw_failure();
        note(no_line, {name_, " created after all; it holds every row of this run"}, Send::after_outputs);
        failed_at_start_ = 0;
        told_ = 0;
    }
}

int Report::make()
{
    if (file_ == os::no_file) {
        os::Opened created = os::open_report(name_, true);
        if (created.error != 0)
            return created.error;
        file_ = created.file;
        remove_copy();
    }
    // The earlier content is whole on disk at every instant: in the report until NAME.bak holds it all.
    if (int error = keep(); error != 0) {
        not_kept_ = true;
        return error;
    }
    // One that held nothing to keep, or is no regular file, has nothing to empty either.
    if (!kept_)
        return 0;
    return os::empty_report(file_);
}

void Report::remove_copy()
{
    // A file of that name that a standard stream goes to or comes from is left: it is the user's.
    os::remove_file(copy_);
}

void Report::stop_keeping(os::File copy)
{
    if (os::stop_signal() == 0)
        return;
    if (copy != os::no_file)
        os::close_report(copy);
    remove_copy();
    stop_program();
}

int Report::keep()
{
    os::Moved read = os::read_report(file_, 0, copied, sizeof copied);
    stop_keeping(os::no_file);
    // Empty, or no regular file: nothing to keep.
    if (read.bytes == 0)
        return read.error;
    // A name too long for NAME.bak.tmp is one the system would refuse too.
    if (copy_[0] == '\0')
        return ENAMETOOLONG;
    os::Opened copy = os::create_copy(copy_, file_, kept_as_);
    stop_keeping(copy.file);
    if (copy.error != 0) {
        remove_copy();
        return copy.error;
    }
    int error = copy_earlier(copy.file, read);
    if (error == 0) {
        error = os::sync_file(copy.file);
        stop_keeping(copy.file);
    }
    int closed = os::close_report(copy.file);
    stop_keeping(os::no_file);
    if (error == 0)
        error = closed;
    if (error == 0) {
        error = os::replace_file(copy_, kept_as_);
        stop_keeping(os::no_file);
    }
    if (error != 0) {
        remove_copy();
        return error;
    }
    kept_ = true;
    return 0;
}

int Report::copy_earlier(os::File copy, os::Moved read)
{
    unsigned long long offset = 0;
    while (read.bytes > 0) {
        int error = os::write(copy, copied, read.bytes);
        stop_keeping(copy);
        if (error != 0)
            return error;
        offset += read.bytes;
        read = os::read_report(file_, offset, copied, sizeof copied);
        stop_keeping(copy);
    }
    return read.error;
}

Report::~Report()
{
    // Closed, or unbound at a stop signal, which closed the report and ends the program.
    if (rows_ == &refused || !is_report_bound())
        return;
    if (file_ != os::no_file)
        os::close_report(file_);
    unbind_report();
}

void Report::close()
{
    if (rows_ == &refused)
        return;
    // A failure told during the run, before the closing lines; one met from here on is told once, now.
    int told = told_ != 0 ? told_ : rows_->error();
    if (made_)
        write_out_report();
    else
        rows_->drop();
    // One held and never made is left alone.
    if (file_ != os::no_file) {
        int error = os::close_report(file_);
        // Closed: a stop signal met while what follows is told must not close it again.
        rows_->set_file(os::no_file);
        if (made_ && error == os::error_removed) {
            warn({rows_->name(), " was removed while it was written"});
        } else if (made_ && error != 0 && !rows_->failed()) {
            rows_->drop();
            warn({"cannot write ", rows_->name(), ": ", error_text(error)});
        }
    }
    if (any_row_ && told != 0 && os::is_terminal(os::standard_error))
        note_not_written(name_, made_, not_kept_, told);
    unbind_report();
    file_ = os::no_file;
    rows_ = &refused;
}
