#pragma once

// What the programs ask of the operating system: standard input, output and error, and a report file in
// the current directory. Each platform implements it in a file of its own (system_posix.cpp,
// system_windows.cpp), chosen when linking; the tests link one that fails any call on demand. Every error
// is told as an errno value from <cerrno>, or as one of the programs' own below, on every platform. A call
// makes itself whole: one that a signal interrupts is made again, a write that moves only part of its
// bytes goes on with the rest, and a standard stream left non-blocking by whoever started the program is
// waited for, so that no caller meets EINTR or EAGAIN. Once a stop signal has come (stop_signal()), a
// read, write or wait of a standard stream (or of a report that is a pipe or a device) that it cut short,
// or that begins after it, gives up at once with error_stopped. A report's calls to a file go on as usual.

#include <cstddef>
#include <cstdint>

namespace os {

// An open file, or none: one of the three standard streams, or a report. What it holds of a report is the
// platform's own name for it, a descriptor or a handle, which only a system (and the tests of one) makes
// or looks into; the rest of the programs only compare Files.
class File {
public:
    // A descriptor, or a handle's value.
    using Native = std::intptr_t;

    // No file: the one a report holds that could not be made.
    constexpr File() noexcept = default;
    // Standard stream `stream`: 0 input, 1 output, 2 error.
    static constexpr File standard(int stream) noexcept { return File(static_cast<signed char>(stream), stream); }
    // A file the system opened: a report, by what the platform names it.
    static constexpr File opened(Native native) noexcept { return File(-1, native); }

    // Which standard stream this is, 0 to 2; -1 for a report, or no file.
    constexpr int standard_stream() const noexcept { return stream_; }
    // What opened() was given; for a standard stream, its number (the descriptor on POSIX); -1 for none.
    constexpr Native native() const noexcept { return native_; }

    friend constexpr bool operator==(const File&, const File&) noexcept = default;

private:
    constexpr File(signed char stream, Native native) noexcept : stream_(stream), native_(native) {}

    signed char stream_ = -1;
    Native native_ = -1;
};

inline constexpr File no_file{};
inline constexpr File standard_input = File::standard(0);
inline constexpr File standard_output = File::standard(1);
inline constexpr File standard_error = File::standard(2);

// What one read moved: `bytes` above 0, or none and `error` (0 for the end of input).
struct Moved {
    std::size_t bytes;
    int error;
};

// Errors of the programs' own, told beside the errno values (which are all above 0).
// A report that another program, or another run of this one, holds open without sharing it (a spreadsheet
// showing it, another run writing it): it is left as it is.
inline constexpr int error_open_elsewhere = -1;
// A report whose file no longer has a name (it, or its folder, was removed while it was written).
inline constexpr int error_removed = -2;
// A report that is the file a standard stream goes to or comes from: it is never opened for writing, so
// that neither what the program writes there nor the answers read from it are lost in it.
inline constexpr int error_standard_output = -3;
inline constexpr int error_standard_error = -4;
inline constexpr int error_standard_input = -5;
// NAME.bak that is the report itself (the report a link to it): the copy put in its place would take the
// report away.
inline constexpr int error_report_itself = -6;
// A call given up because a stop signal has come: nothing more is read or written once the program stops.
inline constexpr int error_stopped = -7;

// A report just opened: `file`, or no_file and `error`.
struct Opened {
    File file;
    int error;
};

// Prepares the process once, before anything else: output that cannot be written (a pipe whose reader has
// gone, a file past its size limit) fails the write instead of ending the program, and a standard stream
// the program was started without is held open on nothing, so that a report cannot take its place.
void start_up();

// Reads at most `size` bytes of what has arrived on standard input into `buffer`, waiting when nothing has:
// what one read gave, however little.
Moved read_input(char* buffer, std::size_t size);

// Whether a read of standard input would return at once, without waiting for the user.
bool input_ready();

// Writes the `size` bytes of `bytes` to `file`, all of them, waiting while a standard stream (or a report
// that is a pipe or a device) takes no more; 0, or the error that stopped it.
int write(File file, const char* bytes, std::size_t size);

// Opens the report `name` in the current directory and holds it for this run, leaving what it holds as it
// is (empty_report empties it, once its content is kept): one that another run or program holds is left
// untouched (error_open_elsewhere), after a wait of a second at most for one held only for a moment (a
// virus scanner, an indexer). A regular file is opened for reading too, so that its content can be kept
// (one that may be written but not read is refused: it could not be kept). A file that a standard stream
// goes to or comes from (the same file: on POSIX its device and inode, on Windows its volume and file
// index) is never opened for writing: error_standard_output, error_standard_error or
// error_standard_input, the first that applies. A missing report is created where `create` says so;
// otherwise it is no_file, with 0 where the folder would take it, or the error its creation would meet.
Opened open_report(const char* name, bool create);

// Reads at most `size` bytes of the report `file` from byte `offset` on into `buffer`: none and 0 at its
// end, and for a report that is no regular file (a named pipe, a device), which is never read.
Moved read_report(File file, unsigned long long offset, char* buffer, std::size_t size);

// Makes everything written to `file` reach the disk; 0, or the error.
int sync_file(File file);

// Empties a report that open_report opened (a named pipe or a device is left as it is); 0, or the error.
int empty_report(File file);

// Creates the file `name` in the current directory afresh, for writing only, to hold a copy of the report
// `like`, with its permission bits, which replace_file then puts in place of `kept`. A file of that name
// that an earlier run left (a link, a pipe, anything but a folder) is removed first, never written through.
// Refused where a standard stream goes to or comes from `kept` or `name` (error_standard_output, ...), and
// where `kept` is the last name of the report (a link under it is a name of its own, not followed:
// error_report_itself), as the copy put in its place would take the report away.
Opened create_copy(const char* name, File like, const char* kept);

// Puts the file `from` in place of `to`, both in the current directory, at once: whatever `to` names (a
// file, a link, a pipe, a device) is replaced, not followed or written; one held by another program is
// tried again for about a second (error_open_elsewhere). The folder's new entry reaches the disk. 0, or the
// error, `from` then left as it was (but for an error of that last step, met once `to` is `from`).
int replace_file(const char* from, const char* to);

// Removes the file `name` from the current directory; 0 where it is gone, or there was none. A file that a
// standard stream goes to or comes from is the user's, never a copy of the program's: it is left, with
// error_standard_output, ...
int remove_file(const char* name);

// Closes a report made by open_report, or a copy made by create_copy; 0, error_removed if its file no
// longer has a name, or the error that the last of its writes met. A close that a signal interrupts has
// closed the file all the same.
int close_report(File file);

// The stop signal that has come, if one has: SIGINT, SIGTERM or SIGHUP on POSIX; Ctrl-C, Ctrl-Break or the
// console window closed on Windows; 0 for none. start_up() catches each that the program was not started
// with ignored (nohup), so that a call it interrupts gives up (error_stopped) instead of ending the
// program at once.
int stop_signal() noexcept;

// Ends the program by `stop`, a value stop_signal() gave, as that signal would have ended it uncaught: on
// POSIX its default action restored and the signal raised again, so that a shell sees it; on Windows with
// STATUS_CONTROL_C_EXIT for Ctrl-C and Ctrl-Break, as Windows' own handler ends a program.
[[noreturn]] void end_by_stop(int stop);

// The option by which this platform's programs are asked for their help besides -h and --help: "/?" on
// Windows, none (null) elsewhere.
const char* native_help_option() noexcept;

// Whether `file` is a terminal (a console window) that a person reads or types on. A standard stream
// is asked once, as it stays what it is for the whole run.
bool is_terminal(File file);

// Whether standard input is a file on a disk, which is read to its end without waiting (neither a
// terminal nor a pipe).
bool input_is_file();

// Whether standard output and standard error go to one and the same file (a terminal, a pipe, a
// file), where what is written to each shows in the order written only if each write goes out at once.
// A stream that is not open is no file at all; where two open ones cannot be told apart, they count as one.
bool outputs_shared();

// Whether the program was started from Explorer (a double-click), whose console closes with the
// program: always false but on Windows.
bool started_from_explorer();

// Waits until the user presses Enter on the console that is standard input, or ends its input there;
// what was typed before the call does not count. 0, or the error that ended the wait; 0 at once where
// standard input is no console, and always on POSIX.
int wait_for_enter();

}  // namespace os
