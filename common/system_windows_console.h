#pragma once

// The Windows console, as system_windows.cpp reads and writes it (system_windows_console.cpp): in UTF-16,
// handing the programs UTF-8. Seen by those two files alone, and by the seam's own tests, which call the
// handler of a stop as Windows would.

#include <cstddef>

#include "system.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace os {

// The errno value a POSIX system gives for the condition of the Windows error `code` (system_windows.cpp).
int error_of(DWORD code);

// Records the stop that the console event `event` is (Ctrl-C, Ctrl-Break, the window closed, a logoff or
// a shutdown) and wakes the main thread where it waits in a read or write, which then fails (EINTR);
// tells whether the event is a stop. Called on a thread of its own by the handler Windows calls.
bool console_stop(DWORD event);

// Waits at most `wait_ms` for a stop to come; tells whether one has.
bool stop_come(DWORD wait_ms);

namespace console {

// Starts afresh, at start-up: whether standard input, output and error are each a console.
void start(bool input, bool output, bool error);

// Whether standard input is a console, read through read_input.
bool is_input() noexcept;

// Reads at most `size` bytes of the console `input` into `buffer`, as UTF-8, up to a line that begins with
// Ctrl-Z, where its input ends; waits for a line when all that was typed has been taken.
Moved read_input(HANDLE input, char* buffer, std::size_t size);

// Whether read_input would return at once: something typed is left, or the input has ended.
bool input_ready() noexcept;

// Waits on the console `input` for a line typed from now on, its Enter, or the end of its input; what
// was typed before, and what read_input holds of it, does not count. 0, or the error.
int wait_for_enter(HANDLE input);

// Whether standard stream `stream` (1 output, 2 error) is a console, written through write.
bool is_output(int stream) noexcept;

// Writes at most `size` bytes of UTF-8 to the console `output`, standard stream `stream`.
Moved write(HANDLE output, int stream, const char* bytes, std::size_t size);

}  // namespace console

}  // namespace os
