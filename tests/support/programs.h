#pragma once

// The program that an in-process test binary was built around: the whole program, as its main runs it,
// on the fake system. Its name, report, session and when its report is made come from
// the list of programs in cmake/programs.cmake; what only the code can tell of each is in the table here.

#include <cstddef>
#include <string_view>

#include "banner.h"

struct Program {
    const char* name;    // as the program names itself in warnings
    const Banner* banner;
    // The tabs in each report row below the two header lines.
    std::size_t row_tabs;
    // How many results (students or records) the console output shows; each must have its report row.
    std::size_t (*results_shown)(std::string_view console_output);
    // What the note on the answer that reached the dialogue's limit says after its line.
    std::string_view limit_note;
    const char* report = TESTED_REPORT;     // the report file's name
    // The case of a complete session of several students or records with a rejected answer in it.
    const char* session = TESTED_SESSION;
    // The program's longest case, of many blocks of output where it can make that many.
    const char* long_session = TESTED_LONG_SESSION;
};

// The program this binary was built around.
const Program& tested_program();

// The program, run with no arguments: the whole dialogue from start-up to the exit status, or to
// a stop signal, told as minus the stop (as Python's subprocess tells a process a signal ended).
int run_program();

// How many times `piece` occurs in `text`.
std::size_t occurrences(std::string_view text, std::string_view piece);
