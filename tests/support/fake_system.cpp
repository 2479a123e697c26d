#include "fake_system.h"

#include "system_retry.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace fake {

namespace {

// Far more calls than any session of the tests makes: past it the run is taken to go on without end.
constexpr std::size_t call_limit = 10'000'000;

struct Machine {
    std::string input;
    Delivery delivery = Delivery::at_once;
    std::size_t read_at = 0;    // the next byte of input a read takes
    std::size_t typed_to = 0;   // the end of what has arrived so far
    std::map<std::string, std::string> files;
    std::vector<std::pair<os::File, std::string>> open_files;  // each open report, with its file's name
    std::vector<std::pair<os::File, std::string>> made_files;  // each report or copy made, with its name
    std::size_t reports_made = 0;
    std::string standard_output;
    std::string standard_error;
    std::string screen;
    bool terminal[3] = {};
    std::optional<bool> input_file;  // as set; else a file where the input is there at once
    int standard_report = 0;         // the standard stream that every report is the file of, if any
    std::string watched;             // the file whose contents each write to standard output records
    std::vector<std::pair<std::size_t, std::optional<std::string>>> watched_at_writes;
    bool separate_outputs = false;
    bool started_from_explorer = false;
    std::optional<std::string> screen_at_wait_for_enter;
    const char* native_help_option = nullptr;
    std::size_t counts[std::size(all_calls)] = {};
    std::vector<Fault> faults;
    std::optional<os::File> fault_met;
    std::vector<StopAt> stops;
    std::optional<StopMet> stop_met;
    int stop = 0;  // the stop signal that has come, if any
    bool killed = false;
};

Machine machine;

// Counts a call of `call` about `file`, and tells what the injected stop or fault makes of it, if anything.
std::optional<int> counted(Call call, os::File file)
{
    // Killed, the program makes no call that changes anything; it runs on only because a test cannot end
    // it, and nothing it does is seen.
    if (machine.killed)
        return EIO;
    std::size_t& count = machine.counts[static_cast<std::size_t>(call)];
    if (++count > call_limit) {
        std::fprintf(stderr, "%s called more than %zu times: the run does not end\n", name_of(call), call_limit);
        std::abort();
    }
    for (const StopAt& stop : machine.stops) {
        if (stop.call == call && stop.nth == count && machine.stop == 0) {
            machine.stop = stop.stop;
            machine.stop_met = StopMet{file, machine.standard_output.size(), machine.standard_error.size(),
                                       machine.counts[static_cast<std::size_t>(Call::read_input)] +
                                           machine.counts[static_cast<std::size_t>(Call::wait_for_input)],
                                       machine.read_at};
            // A report is a file here, whose writes go on through a stop as a file's do.
            bool waits = call == Call::read_input || call == Call::wait_for_input ||
                         ((call == Call::write || call == Call::wait_for_output) && file.standard_stream() >= 0);
            if (waits)
                return EINTR;
        }
    }
    for (const Fault& fault : machine.faults) {
        if (fault.call == call && fault.nth == count) {
            if (!machine.fault_met)
                machine.fault_met = file;
            if (fault.error == killed) {
                machine.killed = true;
                return EIO;
            }
            return fault.error;
        }
    }
    return std::nullopt;
}

// Counts a call of `call` about `file` that is made again while it is interrupted, as a platform's call
// of a file is: the fault or stop it meets in the end, if any.
std::optional<int> counted_again(Call call, os::File file)
{
    for (;;) {
        std::optional<int> fault = counted(call, file);
        if (fault != EINTR)
            return fault;
    }
}

// A new report's file, unlike every other of this run: a number above the standard streams'.
os::File new_report(const char* name)
{
    ++machine.reports_made;
    os::File file = os::File::opened(static_cast<os::File::Native>(2 + machine.reports_made));
    machine.open_files.emplace_back(file, name);
    machine.made_files.emplace_back(file, name);
    return file;
}

// The open report `file`, if it is one.
std::vector<std::pair<os::File, std::string>>::iterator find_open(os::File file)
{
    auto& open = machine.open_files;
    return std::find_if(open.begin(), open.end(), [file](const auto& report) { return report.first == file; });
}

// The end of the line that starts at `from`, through its line feed.
std::size_t line_end(std::size_t from)
{
    std::size_t feed = machine.input.find('\n', from);
    return feed == std::string::npos ? machine.input.size() : feed + 1;
}

}  // namespace

const char* name_of(Call call)
{
    switch (call) {
    case Call::read_input:
        return "read_input";
    case Call::input_ready:
        return "input_ready";
    case Call::wait_for_input:
        return "wait_for_input";
    case Call::write:
        return "write";
    case Call::wait_for_output:
        return "wait_for_output";
    case Call::open_report:
        return "open_report";
    case Call::empty_report:
        return "empty_report";
    case Call::close_report:
        return "close_report";
    case Call::wait_for_enter:
        return "wait_for_enter";
    case Call::read_report:
        return "read_report";
    case Call::create_copy:
        return "create_copy";
    case Call::sync_file:
        return "sync_file";
    case Call::replace_file:
        return "replace_file";
    case Call::remove_file:
        return "remove_file";
    }
    return "?";
}

void start(std::string_view input, Delivery delivery)
{
    machine = Machine{};
    machine.input = input;
    machine.delivery = delivery;
    machine.typed_to = delivery == Delivery::at_once ? input.size() : 0;
}

void inject(const Fault& fault)
{
    machine.faults.push_back(fault);
}

bool was_killed()
{
    return machine.killed;
}

std::string name_of(os::File file)
{
    for (const auto& [made, name] : machine.made_files) {
        if (made == file)
            return name;
    }
    return "";
}

void inject_stop(const StopAt& stop)
{
    machine.stops.push_back(stop);
}

std::optional<StopMet> stop_met()
{
    return machine.stop_met;
}

std::optional<os::File> fault_met()
{
    return machine.fault_met;
}

void set_input_file(bool file)
{
    machine.input_file = file;
}

void watch_file(const std::string& name)
{
    machine.watched = name;
}

const std::vector<std::pair<std::size_t, std::optional<std::string>>>& watched_at_writes()
{
    return machine.watched_at_writes;
}

void set_report_standard(int stream)
{
    machine.standard_report = stream;
}

void set_native_help_option(const char* option)
{
    machine.native_help_option = option;
}

void set_separate_outputs(bool separate)
{
    machine.separate_outputs = separate;
}

void set_started_from_explorer(bool started)
{
    machine.started_from_explorer = started;
}

void set_terminal(os::File file, bool terminal)
{
    machine.terminal[file.standard_stream()] = terminal;
}

void put_file(const std::string& name, std::string_view contents)
{
    machine.files[name] = contents;
}

std::optional<std::string> file(const std::string& name)
{
    auto found = machine.files.find(name);
    if (found == machine.files.end())
        return std::nullopt;
    return found->second;
}

const std::string& written(os::File file)
{
    return file == os::standard_error ? machine.standard_error : machine.standard_output;
}

const std::string& screen()
{
    return machine.screen;
}

const std::optional<std::string>& screen_at_wait_for_enter()
{
    return machine.screen_at_wait_for_enter;
}

std::size_t calls(Call call)
{
    return machine.counts[static_cast<std::size_t>(call)];
}

}  // namespace fake

namespace os {

using fake::Call;
using fake::counted;
using fake::machine;

void start_up() {}

namespace {

// One attempt at a read of standard input.
Moved read_once(char* buffer, std::size_t size)
{
    std::optional<int> fault = counted(Call::read_input, standard_input);
    if (fault && *fault != fake::one_byte)
        return {0, *fault};
    // On a terminal the user types the next line once the program has taken all of the last one.
    if (machine.read_at == machine.typed_to)
        machine.typed_to = fake::line_end(machine.read_at);
    std::size_t bytes = std::min(size, machine.typed_to - machine.read_at);
    if (fault)
        bytes = std::min<std::size_t>(bytes, 1);
    std::memcpy(buffer, machine.input.data() + machine.read_at, bytes);
    machine.read_at += bytes;
    return {bytes, 0};
}

// One attempt at a write of `size` bytes to `file`.
Moved write_once(File file, const char* bytes, std::size_t size)
{
    std::optional<int> fault = counted(Call::write, file);
    if (fault && *fault != fake::one_byte)
        return {0, *fault};
    if (fault)
        size = std::min<std::size_t>(size, 1);
    std::string_view text(bytes, size);
    if (file == standard_output || file == standard_error) {
        (file == standard_output ? machine.standard_output : machine.standard_error) += text;
        machine.screen += text;
        if (file == standard_output && !machine.watched.empty())
            machine.watched_at_writes.emplace_back(machine.standard_output.size(), fake::file(machine.watched));
    } else {
        auto open = fake::find_open(file);
        if (open == machine.open_files.end())
            return {0, EBADF};
        machine.files[open->second] += text;
    }
    return {size, 0};
}

}  // namespace

Moved read_input(char* buffer, std::size_t size)
{
    if (machine.stop != 0)
        return {0, error_stopped};
    return retry::read([buffer, size] { return read_once(buffer, size); },
                       [] { return counted(Call::wait_for_input, standard_input).value_or(0); });
}

bool input_ready()
{
    if (counted(Call::input_ready, standard_input))
        return false;
    return machine.read_at < machine.typed_to || machine.delivery == fake::Delivery::at_once;
}

int write(File file, const char* bytes, std::size_t size)
{
    // A report here is a file, whose writes go on through a stop.
    bool stops = file.standard_stream() >= 0;
    if (stops && machine.stop != 0)
        return error_stopped;
    auto once = [file](const char* from, std::size_t count) { return write_once(file, from, count); };
    auto wait = [file] { return counted(Call::wait_for_output, file).value_or(0); };
    return retry::write(once, wait, bytes, size, stops);
}

Opened open_report(const char* name, bool create)
{
    if (machine.standard_report != 0)
        return {no_file, machine.standard_report};
    if (std::optional<int> fault = fake::counted_again(Call::open_report, no_file))
        return {no_file, *fault};
    if (!create && machine.files.count(name) == 0)
        return {no_file, 0};
    File file = fake::new_report(name);
    machine.files[name];
    return {file, 0};
}

int empty_report(File file)
{
    if (std::optional<int> fault = fake::counted_again(Call::empty_report, file))
        return *fault;
    auto open = fake::find_open(file);
    if (open == machine.open_files.end())
        return EBADF;
    machine.files[open->second].clear();
    return 0;
}

Moved read_report(File file, unsigned long long offset, char* buffer, std::size_t size)
{
    std::optional<int> fault = fake::counted_again(Call::read_report, file);
    if (fault && *fault != fake::one_byte)
        return {0, *fault};
    auto open = fake::find_open(file);
    if (open == machine.open_files.end())
        return {0, EBADF};
    const std::string& held = machine.files[open->second];
    if (offset >= held.size())
        return {0, 0};
    std::size_t bytes = std::min<std::size_t>(size, held.size() - offset);
    if (fault)
        bytes = std::min<std::size_t>(bytes, 1);
    std::memcpy(buffer, held.data() + offset, bytes);
    return {bytes, 0};
}

Opened create_copy(const char* name, File like, const char* kept)
{
    if (machine.standard_report != 0)
        return {no_file, machine.standard_report};
    // A file here has one name, and no link stands for another.
    if (fake::name_of(like) == kept)
        return {no_file, error_report_itself};
    if (std::optional<int> fault = fake::counted_again(Call::create_copy, like))
        return {no_file, *fault};
    if (fake::find_open(like) == machine.open_files.end())
        return {no_file, EBADF};
    machine.files[name].clear();
    return {fake::new_report(name), 0};
}

int sync_file(File file)
{
    if (std::optional<int> fault = fake::counted_again(Call::sync_file, file))
        return *fault;
    return fake::find_open(file) == machine.open_files.end() ? EBADF : 0;
}

int replace_file(const char* from, const char* to)
{
    if (std::optional<int> fault = fake::counted_again(Call::replace_file, no_file))
        return *fault;
    auto moved = machine.files.find(from);
    if (moved == machine.files.end())
        return ENOENT;
    std::string contents = std::move(moved->second);
    machine.files.erase(moved);
    machine.files[to] = std::move(contents);
    return 0;
}

int remove_file(const char* name)
{
    if (machine.standard_report != 0)
        return machine.standard_report;
    if (std::optional<int> fault = fake::counted_again(Call::remove_file, no_file))
        return *fault;
    machine.files.erase(name);
    return 0;
}

int close_report(File file)
{
    std::optional<int> fault = counted(Call::close_report, file);
    auto open = fake::find_open(file);
    if (open == machine.open_files.end())
        return EBADF;
    machine.open_files.erase(open);
    // Interrupted, the file is closed all the same, and is not closed again.
    return fault == EINTR ? 0 : fault.value_or(0);
}

bool input_is_file()
{
    return machine.input_file.value_or(machine.delivery == fake::Delivery::at_once && !machine.terminal[0]);
}

bool is_terminal(File file)
{
    int stream = file.standard_stream();
    return stream >= 0 && machine.terminal[stream];
}

int stop_signal() noexcept
{
    return machine.stop;
}

void end_by_stop(int stop)
{
    throw fake::Stopped{stop};
}

const char* native_help_option() noexcept
{
    return machine.native_help_option;
}

bool outputs_shared()
{
    return !machine.separate_outputs;
}

bool started_from_explorer()
{
    return machine.started_from_explorer;
}

// The Enter waited for is typed after all the input: the wait takes none of it.
int wait_for_enter()
{
    machine.screen_at_wait_for_enter = machine.screen;
    return counted(Call::wait_for_enter, standard_input).value_or(0);
}


}  // namespace os
