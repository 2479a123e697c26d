#pragma once

#include "stream.h"
#include "system.h"

// A report file in the current directory. It is looked at when the run starts and made with the first
// finished row, so that a run that finishes nobody leaves an earlier report as it was and creates none;
// its rows are written to it with <<, as to any stream, each line feed stored as carriage return and line
// feed. A report that cannot be made drops everything written to it. One report is open at a time: a
// second one while it is drops what is written to it as one that cannot be made.
class Report final {
public:
    // Looks at the report `file_name` as the run starts: one that exists is held (taken for this run, as
    // no other run or program may write it meanwhile) and left as it is; of a missing one, only that its
    // folder can take it is checked. A report that cannot be made, or that a standard stream goes to or
    // comes from, is told now.
    explicit Report(const char* file_name);
    // Lets go of a report that close() did not close: the program is leaving by another way (a stop
    // signal has closed it already), so nothing is written out or told.
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Writes out and closes a report made; one never made is left as it was. Where standard error is a
    // terminal, a report that was not written whole, as told during the run, is told again, so that it
    // stands next to the results. A stop signal met while it does ends the program from here. Once.
    void close();

    // The stream the report's rows are written to.
    Output& rows() noexcept { return *rows_; }

    // Ends a finished row (a student's, a record's). The first makes the report: it opens the one held,
    // or creates it, trying once more where it could not be made at the start; keeps what an earlier one
    // holds as NAME.bak; and empties it. What was written before the row, its header, goes out with it at
    // once, so that the report is never left empty while the run goes on. Each row goes out before the
    // console's next text.
    void end_row();

private:
    // Checks that the report can be made, and holds it where it exists: 0, or the error.
    int look();
    // Makes the report with the first row: 0, or the error.
    int make();
    // Copies what the report holds, if anything, to NAME.bak: 0, or the error, the report then as it was.
    int keep();
    // Copies the earlier report to `copy`, of which `read` is what its first read gave: 0, or the error.
    int copy_earlier(os::File copy, os::Moved read);
    // Removes the copy made for NAME.bak, or one left by an earlier run.
    void remove_copy();
    // Ends the program at a stop signal, if one has come, giving up the copy `copy` under way.
    void stop_keeping(os::File copy);

    const char* name_;
    // The earlier report's name once kept, and its copy's while it is made.
    char kept_as_[256];
    char copy_[256];
    bool kept_ = false;
    // The earlier report could not be kept: nothing of this run's was written to it.
    bool not_kept_ = false;
    Output* rows_;
    os::File file_ = os::no_file;
    bool made_ = false;
    bool given_up_ = false;
    bool any_row_ = false;
    // The failure told at the start, which making it after all takes back.
    int failed_at_start_ = 0;
    // The first failure told, for the reminder after the closing lines.
    int told_ = 0;
};

// Writes `value` to the report's rows, as to the console; the rest of a row written in one statement goes
// straight to the stream.
template <typename Value>
inline Output& operator<<(Report& report, const Value& value)
{
    return report.rows() << value;
}
