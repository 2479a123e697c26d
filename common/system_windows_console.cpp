// The Windows console, read and written in UTF-16 (ReadConsoleW, WriteConsoleW) while the programs are
// given and give UTF-8, as on a POSIX terminal. Its bytes would otherwise be in the console's code page,
// in which a name typed loses every letter the code page lacks. Its user ends the input with a line that
// begins with Ctrl-Z.

#include "system_windows_console.h"

#include <algorithm>  // std::find, std::min
#include <cerrno>
#include <cstring>  // std::memcpy
#include <iterator>  // std::size

#include "console_end.h"
#include "utf16.h"

namespace os::console {

namespace {

// The most code units one console read or write moves, 8 KiB: consoles before Windows 8 refuse a larger
// transfer.
constexpr std::size_t console_units = 4096;

// A console read cut short by Ctrl-C may return before the handler has recorded the stop: it is waited
// for this long at most.
constexpr DWORD stop_lag_ms = 200;

// Standard input is a console, whose user ends it with a line that begins with Ctrl-Z.
bool input_is_console = false;
// Where the console's input has ended, if it has: from there on it keeps ending.
ConsoleEnd console_end;
bool console_ended = false;
// What a console read gave, as UTF-8, and how much of it the reader has had.
Utf16ToUtf8 console_decoder;
char console_text[utf8_size_for(console_units)];
std::size_t console_text_taken = 0;
std::size_t console_text_size = 0;

// Standard output and standard error that are a console, each with the beginning of a character that a
// write cut off, kept for the next.
struct ConsoleOutput {
    bool is_console;
    char held[3];
    std::size_t held_size;
};
ConsoleOutput console_outputs[3];

// A console read cut short by Ctrl-C or Ctrl-Break: an interruption, told once the handler, which runs on a
// thread of its own and may not have recorded the stop yet when the read returns, has had a moment, so
// that the caller finds it.
int cut_short()
{
    stop_come(stop_lag_ms);
    return EINTR;
}

// Reads the console into console_text, as UTF-8, up to a line that begins with Ctrl-Z; 0, or the error.
int read_console(HANDLE input)
{
    char16_t units[console_units];
    DWORD got = 0;
    SetLastError(ERROR_SUCCESS);
    if (!ReadConsoleW(input, units, console_units, &got, nullptr)) {
        DWORD code = GetLastError();
        return code == ERROR_OPERATION_ABORTED ? cut_short() : error_of(code);
    }
    // A console has no end of its own: a read that gives nothing was cut short by Ctrl-C or Ctrl-Break
    // (ERROR_OPERATION_ABORTED; wine gives no error), never the end of input.
    if (got == 0)
        return cut_short();
    std::size_t size = console_decoder.convert(units, got, console_text);
    console_text_taken = 0;
    console_text_size = console_end.before_end(console_text, size);
    console_ended = console_end.ended();
    return 0;
}

}  // namespace

void start(bool input, bool output, bool error)
{
    input_is_console = input;
    console_end = ConsoleEnd();
    console_ended = false;
    console_decoder = Utf16ToUtf8();
    console_text_taken = console_text_size = 0;
    console_outputs[1] = {output, {}, 0};
    console_outputs[2] = {error, {}, 0};
}

bool is_input() noexcept
{
    return input_is_console;
}

// Hands on what the console's reads gave, reading it again when all of it has been taken.
Moved read_input(HANDLE input, char* buffer, std::size_t size)
{
    // A read that gave only the first half of a surrogate pair gives nothing yet: the next completes it.
    while (console_text_taken == console_text_size) {
        if (console_ended)
            return {0, 0};
        if (int error = read_console(input))
            return {0, error};
    }
    std::size_t bytes = std::min(size, console_text_size - console_text_taken);
    std::memcpy(buffer, console_text + console_text_taken, bytes);
    console_text_taken += bytes;
    return {bytes, 0};
}

bool input_ready() noexcept
{
    // A console read waits for Enter, unless what the last one gave has not all been taken.
    return console_ended || console_text_taken < console_text_size;
}

int wait_for_enter(HANDLE input)
{
    // Lines typed ahead wait in the console's input, the reader's own in console_text: neither is read
    // here. A console that cannot drop what it holds is read all the same, and tells its error there.
    FlushConsoleInputBuffer(input);
    for (;;) {
        char16_t units[64];
        DWORD got = 0;
        if (!ReadConsoleW(input, units, std::size(units), &got, nullptr))
            return error_of(GetLastError());
        // A read that gives nothing was cut short (Ctrl-C, or the console closing): nothing more comes.
        // A line that begins with Ctrl-Z, which ends the input, has its Enter as every other line does.
        if (got == 0 || std::find(units, units + got, u'\n') != units + got)
            return 0;
    }
}

bool is_output(int stream) noexcept
{
    return console_outputs[stream].is_console;
}

// Writes UTF-8 to a console as UTF-16, moving at most console_units bytes. A character that the end of
// `bytes` cuts off is kept and counted as written, to be completed by the next write; what is not UTF-8
// is shown as U+FFFD.
Moved write(HANDLE output, int stream, const char* bytes, std::size_t size)
{
    ConsoleOutput& console = console_outputs[stream];
    char text[console_units];
    std::size_t taken = std::min(size, console_units - console.held_size);
    std::memcpy(text, console.held, console.held_size);
    std::memcpy(text + console.held_size, bytes, taken);
    std::size_t text_size = console.held_size + taken;
    char16_t units[console_units];
    Utf16Text converted = utf8_to_utf16(text, text_size, units);
    console.held_size = text_size - converted.bytes;
    std::memcpy(console.held, text + converted.bytes, console.held_size);
    for (std::size_t written = 0; written < converted.units;) {
        DWORD put = 0;
        if (!WriteConsoleW(output, units + written, static_cast<DWORD>(converted.units - written), &put, nullptr))
            return {0, error_of(GetLastError())};
        if (put == 0)
            return {0, EIO};
        written += put;
    }
    return {taken, 0};
}

}  // namespace os::console
