#pragma once

// A system for the tests, linked in place of the platform's: standard input is a string, typed a line at
// a time as on a terminal or there all at once as from a file; what the program writes is kept in memory;
// files are strings by name, renamed and removed as the program asks, and each write reaches them at once,
// so that what they hold after any call is what a disk would. Any call can be made to fail on demand: the
// nth call of an operation meets a chosen error, or moves a single byte, or finds nothing ready, or kills
// the program there; and a stop signal can be made to come after a chosen call.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "system.h"

namespace fake {

// The operations of the system, each counted on its own, a copy's among a report's. A read or a write
// makes each of its attempts as a call of its own, and so does each wait that one of them makes, where the
// stream it was given is not ready (a fault of EAGAIN at a read or write): the seam makes the call whole
// out of them, as the platform's does out of the real ones.
enum class Call {
    read_input,
    input_ready,
    wait_for_input,
    write,
    wait_for_output,
    open_report,
    empty_report,
    close_report,
    wait_for_enter,
    read_report,
    create_copy,
    sync_file,
    replace_file,
    remove_file,
};
inline constexpr Call all_calls[] = {
    Call::read_input,   Call::input_ready,  Call::wait_for_input, Call::write,       Call::wait_for_output,
    Call::open_report,  Call::empty_report, Call::close_report,   Call::wait_for_enter, Call::read_report,
    Call::create_copy,  Call::sync_file,    Call::replace_file,   Call::remove_file,
};
const char* name_of(Call call);

// How standard input arrives.
enum class Delivery {
    at_once,         // a file: everything is there, and a read never waits
    line_at_a_time,  // a terminal: each line is typed only when the program waits for it
};

// In place of an error: a read or write that moves one byte only, or an input that is not ready yet.
inline constexpr int one_byte = 0;
// In place of an error: the program killed at the call, which does nothing, nor does any call after it
// (each fails as if with EIO, changing nothing), so that the files are left as the kill left them.
inline constexpr int killed = -1000;

// The `nth` call (counted from 1) of `call` meets `error`, or with one_byte moves one byte only. What the
// seam makes whole for its callers is made whole here too, as the platform's systems do: an interruption
// (EINTR) is made again unless a stop has come, a short write goes on with the rest, and EAGAIN at a read
// or write makes it wait (a call of wait_for_input or wait_for_output).
struct Fault {
    Call call;
    std::size_t nth;
    int error;
};

// What os::end_by_stop throws, to end the program under test as the stop signal `stop` would end it.
struct Stopped {
    int stop;
};

// The stop signal `stop` (a value that stop_signal() gives) comes during the `nth` call (counted from 1) of
// `call`: a read or a wait for input, a write or a wait for output of a standard stream is interrupted,
// having moved nothing, and the call it is part of gives up (os::error_stopped); any other call completes
// (a report's write among them, as a file's write goes on through a stop). From then on stop_signal()
// tells the stop, and a read or write of a standard stream gives up as it begins, making no attempt.
struct StopAt {
    Call call;
    std::size_t nth;
    int stop;
};

// Starts a fresh machine: `input` on standard input, nothing written, no file, no fault, no terminal.
void start(std::string_view input, Delivery delivery = Delivery::at_once);

// Makes one more call fail.
void inject(const Fault& fault);

// Tells whether a fault fake::killed was met.
bool was_killed();

// The name of the file `file`, a report or a copy made in this run ("" for any other).
std::string name_of(os::File file);

// Makes a stop signal come at a call; the first that comes is the one stop_signal() tells.
void inject_stop(const StopAt& stop);

// Where the stop signal came, once it has: the file its call was about (no file for a report not yet
// created), how much had been written to standard output and to standard error then, how many reads and
// waits for input had been made, the one it came at included, and how many bytes of input they had taken.
struct StopMet {
    os::File file;
    std::size_t output_written;
    std::size_t error_written;
    std::size_t reads_made;
    std::size_t input_taken;
};
std::optional<StopMet> stop_met();

// The file that the call of the first fault met was about (no file for a report not yet created), if one
// was met.
std::optional<os::File> fault_met();

// Makes `file` a terminal, or not.
void set_terminal(os::File file, bool terminal);

// Makes standard input a file on a disk, or not; by default it is one where it is there all at once and is
// no terminal.
void set_input_file(bool file);

// Watches the file `name`: each write to standard output records how much of it has been written, and the
// file as it is then (none where it does not exist).
void watch_file(const std::string& name);
const std::vector<std::pair<std::size_t, std::optional<std::string>>>& watched_at_writes();

// Makes every report the file of a standard stream (os::error_standard_output, ..._error, ..._input), or of
// none (0, as at the start).
void set_report_standard(int stream);

// Makes `option` (or none, as at the start) the platform's own option that asks for help.
void set_native_help_option(const char* option);

// Makes the program one started from Explorer, or not (as at the start).
void set_started_from_explorer(bool started);

// Makes standard output and standard error two files, or one (as they are at the start).
void set_separate_outputs(bool separate);

// Puts a file of that name in the current directory beforehand.
void put_file(const std::string& name, std::string_view contents);

// The file of that name as the run left it, if there is one.
std::optional<std::string> file(const std::string& name);

// Everything written to standard output, or to standard error.
const std::string& written(os::File file);

// Standard output and standard error together, in the order written, as a terminal shows them.
const std::string& screen();

// Standard output and standard error together as the screen showed them at the last wait for Enter, if
// there was one.
const std::optional<std::string>& screen_at_wait_for_enter();

// How many times `call` was made since the start.
std::size_t calls(Call call);

}  // namespace fake
