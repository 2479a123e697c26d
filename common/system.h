#pragma once

// What the programs ask of the operating system: standard input, output and error, and a report file in
// the current directory. Each platform implements it in a file of its own (system_posix.cpp,
// system_windows.cpp), chosen when linking; the tests link one that fails any call on demand. Every error
// is told as an errno value from <cerrno>, or as one of the programs' own below, on every platform, and
// no call retries on its own: an interruption (EINTR) or a descriptor that is not ready (EAGAIN) is the
// caller's to handle. Once a stop signal has come (stop_signal()), a read, write or wait of a standard
// stream (or of a report that is a pipe or a device) that it cut short, or that begins after it, may fail
// with EINTR at once: a caller that tries one again must look for the stop first. A report's calls to a
// file go on as usual.

#include <cstddef>

namespace os {

// An open file, or none: one of the three standard streams, or a report. It holds the platform's own name
// for it, a descriptor on POSIX and a handle on Windows, which only a system (and the tests of one) looks
// into; the rest of the programs only compare Files.
class File {
public:
#ifdef _WIN32
    using Native = void*;  // a HANDLE, which is what windows.h defines it as
#else
    using Native = int;  // a descriptor
#endif

    // No file: the one a report holds that could not be made.
    constexpr File() noexcept = default;
    // Standard stream `stream`: 0 input, 1 output, 2 error.
    static constexpr File standard(int stream) noexcept
    {
        File file;
#ifdef _WIN32
        file.stream_ = static_cast<signed char>(stream);
#else
        file.descriptor_ = stream;
#endif
        return file;
    }
    // A file the system opened: a report, by its descriptor or handle.
    static constexpr File opened(Native native) noexcept
    {
        File file;
#ifdef _WIN32
        file.handle_ = native;
#else
        file.descriptor_ = native;
#endif
        return file;
    }

    // Which standard stream this is, 0 to 2; -1 for a report, or no file.
    constexpr int standard_stream() const noexcept
    {
#ifdef _WIN32
        return stream_;
#else
        return descriptor_ >= 0 && descriptor_ <= 2 ? descriptor_ : -1;
#endif
    }
    // The descriptor, or a report's handle: a standard stream's handle is the system's to keep, as
    // Windows hands it over only once the program has started.
    constexpr Native native() const noexcept
    {
#ifdef _WIN32
        return handle_;
#else
        return descriptor_;
#endif
    }

    friend constexpr bool operator==(const File&, const File&) noexcept = default;

private:
#ifdef _WIN32
    signed char stream_ = -1;
    void* handle_ = nullptr;
#else
    int descriptor_ = -1;
#endif
};

inline constexpr File no_file{};
inline constexpr File standard_input = File::standard(0);
inline constexpr File standard_output = File::standard(1);
inline constexpr File standard_error = File::standard(2);

// What one read or write moved: `bytes` above 0, or none and `error` (0 for the end of input).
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

// A report just created: `file`, or no_file and `error`.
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

// Opens the report `name` in the current directory, creating it where it is missing, and holds it for this
// run, leaving what it holds as it is (empty_report empties it, once its content is kept): one that another
// run or program holds is left untouched (error_open_elsewhere), after a wait of a second at most for one
// held only for a moment (a virus scanner, an indexer). A regular file is opened for reading too, so that
// its content can be kept (one that may be written but not read is refused: it could not be kept); the
// report never takes the place of a standard stream.
Opened create_report(const char* name);

// Tells whether a standard stream goes to the file `name` in the current directory or comes from it (the
// same file: on POSIX its device and inode, on Windows its volume and file index), looked at without
// opening it for writing: error_standard_output, error_standard_error or error_standard_input, the first
// that applies; 0 for none, or where there is no such file.
int standard_stream_of(const char* name);

// Opens the report `name` in the current directory where it exists, for writing only, and holds it for
// this run as create_report does, but leaves what it holds as it is: no_file and 0 where there is no such
// file, which is not created.
Opened hold_report(const char* name);

// Tells whether a report could be created in the current directory, without creating one: 0, or the error
// its creation would meet.
int check_report_folder();

// Reads at most `size` bytes of the report `file`, held or created, from byte `offset` on, into `buffer`:
// none and 0 at its end, and for a report that is no regular file (a named pipe, a device), which is never
// read.
Moved read_report(File file, unsigned long long offset, char* buffer, std::size_t size);

// Creates the file `name` in the current directory afresh, for writing only, to hold a copy of the report
// `like`, with its permission bits: a file of that name that an earlier run left (a link, a pipe, anything
// but a folder) is removed first, never written through.
Opened create_copy(const char* name, File like);

// Makes everything written to `file` reach the disk; 0, or the error.
int sync_file(File file);

// Puts the file `from` in place of `to`, both in the current directory, at once: whatever `to` names (a
// file, a link, a pipe, a device) is replaced, not followed or written; one held by another program is
// tried again for about a second (error_open_elsewhere). The folder's new entry reaches the disk. 0, or the
// error, `from` then left as it was (but for an error of that last step, met once `to` is `from`).
int replace_file(const char* from, const char* to);

// Tells whether `name` in the current directory is the last name of the file `file` is open on (a link
// under `name` is a name of its own, not followed): putting another file in its place would take the file
// away with everything written to it.
bool last_name_of(const char* name, File file);

// Removes the file `name` from the current directory; 0 where it is gone, or there was none.
int remove_file(const char* name);

// Empties a report held by hold_report or create_report (a named pipe or a device is left as it is); 0, or
// the error.
int empty_report(File file);

// Closes a report made by create_report or hold_report, or a copy made by create_copy; 0, error_removed if
// its file no longer has a name, or the error that the last of its writes met.
int close_report(File file);

// The stop signal that has come, if one has: SIGINT, SIGTERM or SIGHUP on POSIX; Ctrl-C, Ctrl-Break or the
// console window closed on Windows; 0 for none. start_up() catches each that the program was not started
// with ignored (nohup), so that a call it interrupts fails (EINTR) instead of ending the program at once.
int stop_signal() noexcept;

// Ends the program by `stop`, a value stop_signal() gave, as that signal would have ended it uncaught: on
// POSIX its default action restored and the signal raised again, so that a shell sees it; on Windows with
// STATUS_CONTROL_C_EXIT for Ctrl-C and Ctrl-Break, as Windows' own handler ends a program.
[[noreturn]] void end_by_stop(int stop);

// The option by which this platform's programs are asked for their help besides -h and --help: "/?" on
// Windows, none (null) elsewhere.
const char* native_help_option() noexcept;

// Tells whether `file` is a terminal (a console window) that a person reads or types on. A standard stream
// is asked once, as it stays what it is for the whole run.
bool is_terminal(File file);

// Tells whether standard input is a file on a disk, which is read to its end without waiting (neither a
// terminal nor a pipe).
bool input_is_file();

// Tells whether standard output and standard error go to one and the same file (a terminal, a pipe, a
// file), where what is written to each shows in the order written only if each write goes out at once.
// A stream that is not open is no file at all; where two open ones cannot be told apart, they count as one.
bool outputs_shared();

// Tells whether the program was started from Explorer (a double-click), whose console closes with the
// program: always false but on Windows.
bool started_from_explorer();

// Waits until the user presses Enter on the console that is standard input, or ends its input there;
// what was typed before the call does not count. 0, or the error that ended the wait; 0 at once where
// standard input is no console, and always on POSIX.
int wait_for_enter();

}  // namespace os
