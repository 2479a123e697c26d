#pragma once

#include "stream.h"

// A report file in the current directory, created or emptied when made and closed when destroyed; its rows
// are written to it with <<, as to any stream. A report that cannot be created drops everything written to
// it. Each line feed is stored as carriage return and line feed. One report is open at a time: a second one
// while it is drops what is written to it as one that cannot be created.
class Report final {
public:
    explicit Report(const char* file_name);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // The stream the report's rows are written to.
    Output& rows() noexcept { return *rows_; }

private:
    Output* rows_;
};

// Writes `value` to the report's rows, as to the console; the rest of a row written in one statement goes
// straight to the stream.
template <typename Value>
inline Output& operator<<(Report& report, const Value& value)
{
    return report.rows() << value;
}
