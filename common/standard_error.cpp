#include "standard_error.h"

#include <charconv>  // std::to_chars

#include "escape.h"
#include "outputs.h"
#include "system.h"
#include "utf8.h"

namespace {

// The program's name, with which every line begins.
std::string_view name;
// The failures warned of and not withdrawn: the one record that the exit status is made of.
std::size_t failures = 0;
// Standard error is another file than standard output: notes are held for the console's next block.
bool notes_held = false;
// Whether a note has been held yet in this run.
bool any_note = false;

// Writes `bytes` as escape_for_terminal shows them, a piece at a time, each cut where it splits no UTF-8
// character.
void put_shown(std::string_view bytes)
{
    constexpr std::size_t piece = 64;
    while (!bytes.empty()) {
        std::size_t size = bytes.size() <= piece ? bytes.size() : utf8_cut(bytes.substr(0, piece), bytes.substr(piece));
        char shown[most_shown_per_byte * piece];
        error_output << std::string_view(shown, escape_for_terminal(bytes.substr(0, size), shown));
        bytes.remove_prefix(size);
    }
}

void put_count(std::size_t value)
{
    char digits[24];
    char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    error_output << std::string_view(digits, static_cast<std::size_t>(end - digits));
}

void put_part(const Part& part)
{
    switch (part.kind()) {
    case Part::Kind::text:
        error_output << part.bytes();
        break;
    case Part::Kind::shown:
        put_shown(part.bytes());
        break;
    case Part::Kind::answer: {
        std::string_view answer = part.bytes();
        if (answer.size() > answer_bytes_shown)
            answer.remove_suffix(answer.size() - utf8_cut(answer.substr(0, answer_bytes_shown),
                                                          answer.substr(answer_bytes_shown)));
        error_output << "'";
        put_shown(answer);
        error_output << "'";
        break;
    }
    case Part::Kind::count:
        put_count(part.count());
        break;
    }
}

// Writes the line of `parts` on the answer of input line `line`, or of none, leaving it in the buffer.
void put_line(std::size_t line, std::initializer_list<Part> parts)
{
    error_output << name << ": ";
    if (line != no_line) {
        error_output << "line ";
        put_count(line);
        error_output << ": ";
    }
    for (const Part& part : parts)
        put_part(part);
    error_output << "\n";
}

// Writes out what the outputs hold, then the line of `parts`, at once. On a screen that shows both
// standard output and standard error, the line starts on a line of its own when the console's is unended.
void put_after_outputs(std::size_t line, std::initializer_list<Part> parts)
{
    flush_output();
    if (!console.at_line_start() && os::is_terminal(os::standard_error) && os::is_terminal(os::standard_output))
        error_output << "\n";
    put_line(line, parts);
    error_output.write_out();
}

}  // namespace

void start_standard_error(const char* program)
{
    name = program;
    failures = 0;
    notes_held = !os::outputs_shared();
    any_note = false;
}

void warn(std::initializer_list<Part> parts)
{
    ++failures;
    put_after_outputs(no_line, parts);
}

void note(std::size_t line, std::initializer_list<Part> parts, Send send)
{
    if (!notes_held || send == Send::after_outputs) {
        put_after_outputs(line, parts);
        return;
    }
    if (send == Send::at_once) {
        put_line(line, parts);
        error_output.write_out();
        return;
    }
    // The first note held writes out what the outputs hold before it, as a note not held would.
    if (!any_note) {
        flush_output();
        any_note = true;
    }
    put_line(line, parts);
}

void withdraw_failure() noexcept
{
    if (failures > 0)
        --failures;
}

int exit_status() noexcept
{
    return failures > 0 ? 1 : 0;
}
