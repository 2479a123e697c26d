#include "warnings.h"

#include <cstring>  // std::memcpy

#include "error_text.h"
#include "outputs.h"
#include "escape.h"
#include "utf8.h"

namespace {

bool any_failure = false;
// A report that could not be made as the run started, and has not been made since.
bool report_not_made = false;

// Writes the line of `parts` to `line`, leaving it in its buffer.
void put_line(Output& line, std::initializer_list<std::string_view> parts)
{
    line << program_name() << ": ";
    for (std::string_view part : parts)
        line << part;
    line << "\n";
}

}  // namespace

void start_warnings()
{
    any_failure = false;
    report_not_made = false;
}

void warn(std::initializer_list<std::string_view> parts)
{
    put_line(begin_warning(), parts);
    end_warning();
}

void warn_with_shown(std::initializer_list<std::string_view> before, std::string_view given,
                     std::initializer_list<std::string_view> after)
{
    Output& line = begin_warning();
    line << program_name() << ": ";
    for (std::string_view part : before)
        line << part;
    // A piece at a time, each cut where it splits no UTF-8 character.
    constexpr std::size_t piece = 64;
    while (!given.empty()) {
        std::size_t size = given.size() <= piece ? given.size() : utf8_cut(given.substr(0, piece), given.substr(piece));
        char shown[most_shown_per_byte * piece];
        line << std::string_view(shown, escape_for_terminal(given.substr(0, size), shown));
        given.remove_prefix(size);
    }
    for (std::string_view part : after)
        line << part;
    line << "\n";
    end_warning();
}

void note(std::initializer_list<std::string_view> parts)
{
    put_line(begin_note(), parts);
    end_note();
}

void note_line(std::string_view line)
{
    put_note(line);
}

std::string_view warning_name() noexcept
{
    return program_name();
}

void warn_failure(const char* doing, const char* name, int error)
{
    any_failure = true;
    warn({"cannot ", doing, " ", name, ": ", error_text(error)});
}

void warn_removed(const char* name)
{
    any_failure = true;
    warn({name, " was removed while it was written"});
}

void warn_report_not_made(const char* name, int error)
{
    report_not_made = true;
    warn({"cannot create ", name, ": ", error_text(error)});
}

void tell_made_after_all(const char* name)
{
    report_not_made = false;
    warn({name, " created after all; it holds every row of this run"});
}

void tell_not_written_whole(const char* name, int error)
{
    warn({name, " was not written whole: ", error_text(error)});
}

void tell_not_written(const char* name, bool not_kept, int error)
{
    if (not_kept)
        warn({name, " was not written: the earlier one could not be kept as ", name, ".bak: ", error_text(error)});
    else
        warn({name, " was not written: ", error_text(error)});
}

void warn_not_kept(const char* name, int error)
{
    any_failure = true;
    warn({"cannot keep the earlier ", name, " as ", name, ".bak: ", error_text(error)});
}

void tell_kept(const char* name)
{
    // Written out at once, not held for the console's next block: a stop signal before that block would
    // leave NAME.bak made and the user never told where the earlier report went.
    char line[256];
    std::size_t size = 0;
    for (std::string_view part : {program_name(), std::string_view(": the earlier "), std::string_view(name),
                                  std::string_view(" kept as "), std::string_view(name), std::string_view(".bak\n")}) {
        part = part.substr(0, sizeof line - size);
        std::memcpy(line + size, part.data(), part.size());
        size += part.size();
    }
    put_note_at_once({line, size});
}

int exit_status() noexcept
{
    return any_failure || report_not_made || write_failed() ? 1 : 0;
}
