#include "warnings.h"

#include <charconv>  // std::to_chars

#include "stream.h"
#include "system.h"

namespace {

// Warnings are short lines; a long argument named in one passes through in pieces. If standard error
// cannot be written itself, nothing is left to tell.
char error_buffer[512];
Output error_output{os::standard_error, "standard error", false, error_buffer, sizeof error_buffer, nullptr,
                    nullptr};

const char* program_name = "";
Output* console_screen = nullptr;
bool any_failure = false;

}  // namespace

void start_warnings(const char* name, Output& screen)
{
    program_name = name;
    console_screen = &screen;
    any_failure = false;
    error_output.restart();
}

namespace {

// Begins a warning's line: the console is written out first, so that on a terminal the warning comes
// after the dialogue written so far, not ahead of it.
void begin_warning()
{
    if (console_screen) {
        console_screen->flush();
        if (!console_screen->at_line_start() && os::is_terminal(os::standard_error) &&
            os::is_terminal(os::standard_output))
            error_output << "\n";
    }
    error_output << program_name << ": ";
}

void put(std::initializer_list<std::string_view> parts)
{
    for (std::string_view part : parts)
        error_output << part;
}

void end_warning()
{
    error_output << "\n";
    error_output.flush();
}

}  // namespace

void warn(std::initializer_list<std::string_view> parts)
{
    begin_warning();
    put(parts);
    end_warning();
}

void warn_with_escaped(std::initializer_list<std::string_view> before, std::string_view bytes,
                       std::initializer_list<std::string_view> after)
{
    begin_warning();
    put(before);
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f) {
            error_output << c;
        } else {
            constexpr char hex[] = "0123456789ABCDEF";
            const char escape[] = {'\\', 'x', hex[byte >> 4], hex[byte & 15]};
            error_output << std::string_view(escape, sizeof escape);
        }
    }
    put(after);
    end_warning();
}

void warn_failure(const char* doing, const char* name, int error)
{
    any_failure = true;
    warn({"cannot ", doing, " ", name, ": ", os::error_text(error)});
}

void warn_removed(const char* name)
{
    any_failure = true;
    warn({name, " was removed while it was written"});
}

void note_not_a_number(std::size_t line, std::string_view answer)
{
    char number[24];
    char* number_end = std::to_chars(number, number + sizeof number, line).ptr;
    warn_with_escaped({"line ", std::string_view(number, static_cast<std::size_t>(number_end - number)), ": '"},
                      answer.substr(0, 64), {"' is not a number"});
}

int exit_status() noexcept
{
    return any_failure ? 1 : 0;
}
