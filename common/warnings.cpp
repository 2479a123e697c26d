#include "warnings.h"

#include "buffer_size.h"
#include "error_words.h"
#include "shown.h"
#include "stream.h"
#include "system.h"
#include "utf8.h"

namespace {

// Room for the notes that wait for the console's next block; a warning goes out at once, after them. If
// standard error cannot be written itself, nothing is left to tell.
char error_buffer[buffer_size];
Output error_output{os::standard_error, "standard error", false, error_buffer, sizeof error_buffer, nullptr,
                    nullptr};

std::string_view program_name;
Output* console_screen = nullptr;
bool any_failure = false;
// Standard error is another file than standard output: notes may wait for the console's next block.
bool notes_wait = false;
// Whether a note has been told yet in this run.
bool any_note = false;

// Writes the line of `parts` to `stream`, leaving it in its buffer.
void put_line(Output& stream, std::initializer_list<std::string_view> parts)
{
    stream << program_name << ": ";
    for (std::string_view part : parts)
        stream << part;
    stream << "\n";
}

}  // namespace

void start_warnings(const char* name, Output& screen)
{
    program_name = name;
    console_screen = &screen;
    any_failure = false;
    notes_wait = !os::outputs_shared();
    any_note = false;
    error_output.restart();
}

namespace {

// Begins a warning's line: the console is written out first (and with it the reports' rows and the notes
// held), so that on a terminal the warning comes after the dialogue written so far, not ahead of it.
void begin_warning()
{
    if (console_screen) {
        console_screen->flush();
        if (!console_screen->at_line_start() && os::is_terminal(os::standard_error) &&
            os::is_terminal(os::standard_output))
            error_output << "\n";
    }
}

}  // namespace

void warn(std::initializer_list<std::string_view> parts)
{
    begin_warning();
    put_line(error_output, parts);
    error_output.flush();
}

void warn_with_shown(std::initializer_list<std::string_view> before, std::string_view given,
                     std::initializer_list<std::string_view> after)
{
    begin_warning();
    error_output << program_name << ": ";
    for (std::string_view part : before)
        error_output << part;
    // A piece at a time, each cut where it splits no UTF-8 character.
    constexpr std::size_t piece = 64;
    while (!given.empty()) {
        std::size_t size = given.size() <= piece ? given.size() : utf8_cut(given.substr(0, piece), given.substr(piece));
        char shown[most_shown_per_byte * piece];
        error_output << std::string_view(shown, show_bytes(given.substr(0, size), shown));
        given.remove_prefix(size);
    }
    for (std::string_view part : after)
        error_output << part;
    error_output << "\n";
    error_output.flush();
}

namespace {

// Begins a note that waits for the console's next block. The console's text before the first note is
// written out first, as without waiting: a console that cannot be written is then told ahead of every
// note, however the input comes.
void begin_waiting_note()
{
    if (!any_note && console_screen)
        console_screen->flush();
    any_note = true;
}

}  // namespace

void note(std::initializer_list<std::string_view> parts)
{
    if (!notes_wait) {
        warn(parts);
        return;
    }
    begin_waiting_note();
    put_line(error_output, parts);
}

void note_line(std::string_view line)
{
    if (!notes_wait) {
        begin_warning();
        error_output << line;
        error_output.flush();
        return;
    }
    begin_waiting_note();
    error_output << line;
}

std::string_view warning_name() noexcept
{
    return program_name;
}

void flush_notes()
{
    error_output.flush();
}

void warn_failure(const char* doing, const char* name, int error)
{
    any_failure = true;
    warn({"cannot ", doing, " ", name, ": ", error_words(error)});
}

void warn_removed(const char* name)
{
    any_failure = true;
    warn({name, " was removed while it was written"});
}

int exit_status() noexcept
{
    return any_failure ? 1 : 0;
}
