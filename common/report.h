#pragma once

#include "stream.h"

// A report file in the current directory, created or emptied when made and closed when destroyed. A
// report that cannot be created drops everything written to it. Each line feed is stored as carriage
// return and line feed. One report is open at a time: a second one while it is drops what is written to it
// as one that cannot be created.
class Report final : public Output {
public:
    explicit Report(const char* file_name);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Writes out the open report, if there is one.
    static void flush_all();
};
