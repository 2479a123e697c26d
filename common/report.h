#pragma once

#include "stream.h"

// A report file in the current directory, created or emptied when made and closed when destroyed. A
// report that cannot be created drops everything written to it. Each line feed is stored as carriage
// return and line feed.
class Report final : public Output {
public:
    explicit Report(const char* file_name);
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Writes out every open report.
    static void flush_all();

private:
    Report* next_open_ = nullptr;
};
