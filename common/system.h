#pragma once

// What the programs ask of the operating system: standard input, output and error, and a report file in
// the current directory. Each platform implements it in a file of its own (system_posix.cpp,
// system_windows.cpp), chosen when linking; the tests link one that fails any call on demand. Every error
// is told as an errno value from <cerrno>, or as file_in_use, on every platform, and no call retries on
// its own: an interruption (EINTR) or a descriptor that is not ready (EAGAIN) is the caller's to handle.

#include <cstddef>

namespace os {

// An open file: one of the three standard streams, or a report.
using File = int;
inline constexpr File standard_input = 0;
inline constexpr File standard_output = 1;
inline constexpr File standard_error = 2;

// An error of the programs' own beside the errno values, which are all smaller: the file is open in
// another program that does not share it (a spreadsheet showing the report, another run writing it).
inline constexpr int file_in_use = 0x10000;

// What one read or write moved: `bytes` above 0, or none and `error` (0 for the end of input).
struct Moved {
    std::size_t bytes;
    int error;
};

// A report just created: `file`, or -1 and `error`.
struct Opened {
    File file;
    int error;
};

// Prepares the process once, before anything else: output that cannot be written (a pipe whose reader has
// gone, a file past its size limit) fails the write instead of ending the program, and a standard stream
// the program was started without is held open on nothing, so that a report cannot take its place.
void start_up();

// Reads at most `size` bytes of what has arrived on standard input into `buffer`, waiting when nothing has.
Moved read_input(char* buffer, std::size_t size);

// Tells whether a read of standard input would return at once, without waiting for the user.
bool input_ready();

// Waits until standard input has something to read (for one left non-blocking); 0, or the error.
int wait_for_input();

// Writes at most `size` bytes of `bytes` to `file`.
Moved write(File file, const char* bytes, std::size_t size);

// Waits until `file` takes more output (for one left non-blocking); 0, or the error.
int wait_for_output(File file);

// Creates the report `name` in the current directory, or empties it if it exists, for writing only. A
// report that another program holds for a moment (a virus scanner, an indexer) is waited for, a second
// at most.
Opened create_report(const char* name);

// Closes a report made by create_report; 0, or the error that the last of its writes met.
int close_report(File file);

// Tells whether `file` is a terminal (a console window) that a person reads or types on.
bool is_terminal(File file);

// The text that describes `error`, as warnings show it.
const char* error_text(int error);

}  // namespace os
