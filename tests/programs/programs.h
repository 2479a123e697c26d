#pragma once

// The three programs as the in-process tests see them: one table, and the program a test binary was built
// around. Each such binary holds one program's dialogue and its main, renamed `program_main`, on the fake
// system.

#include <cstddef>
#include <string_view>

#include "banner.h"

struct Program {
    const char* name;    // as the program names itself in warnings
    const Banner* banner;
    const char* report;  // the report file's name
    // Whether the report is made at every run, and not only once there is a row for it.
    bool report_always;
    // The tabs in each report row below the two header lines.
    std::size_t row_tabs;
    // How many results (students or records) the console output shows; each must have its report row.
    std::size_t (*results_shown)(std::string_view console_output);
    // A complete session of several students or records, a case under tests/.
    const char* session;
};

extern const Program programs[3];

// The program this binary was built around.
const Program& tested_program();

// The program's main, run with no arguments: the whole dialogue from start-up to the exit status.
int run_program();

// How many times `piece` occurs in `text`.
std::size_t occurrences(std::string_view text, std::string_view piece);
