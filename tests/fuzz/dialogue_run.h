#pragma once

// Runs one program's whole dialogue in this process, with the fuzzer's bytes as its standard input, and
// checks what must hold whatever the input.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "banner.h"

struct Program {
    const char* name;     // as the program names itself in warnings
    const Banner* banner;
    const char* report;   // the report file's name
    // Everything the program's main does between start_console and finish_console.
    void (*dialogue)();
    // Whether the report is made at every run, and not only once there is a row for it.
    bool report_always;
    // The tabs in each report row below the two header lines.
    std::size_t row_tabs;
    // How many results (students or records) the console output shows; each must have its report row.
    std::size_t (*results_shown)(std::string_view console_output);
};

// Makes the scratch directory, the descriptors and the expected opening and closing. Called once.
void prepare(const Program& program);

// Runs the dialogue on `data` in the scratch directory and checks its standard output, its report and its
// exit status; aborts at the first check that fails.
void run_and_check(const Program& program, const std::uint8_t* data, std::size_t size);

// How many times `piece` occurs in `text`.
std::size_t occurrences(std::string_view text, std::string_view piece);
