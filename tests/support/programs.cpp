#include "programs.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fake_system.h"
#include "run.h"

namespace {

std::size_t grades_shown(std::string_view console_output)
{
    return occurrences(console_output, "\nGrade received: ");
}

std::size_t averages_shown(std::string_view console_output)
{
    return occurrences(console_output, "\nThe average grade for ");
}

// The listing's rows: the lines between its column header and the closing.
std::size_t records_shown(std::string_view console_output)
{
    constexpr std::string_view header = "\nID\tName\t\tMajor\tGPA\tCredits";
    std::size_t start = console_output.rfind(header);
    std::size_t end = console_output.rfind(fennimar_banner.thanks);
    if (start == std::string_view::npos || end == std::string_view::npos || end < start)
        return 0;
    std::string_view rows = console_output.substr(start + header.size(), end - start - header.size());
    std::size_t line_feeds = occurrences(rows, "\n");
    std::size_t closing_feeds = static_cast<std::size_t>(fennimar_banner.line_feeds);
    return line_feeds > closing_feeds ? line_feeds - closing_feeds : 0;
}

}  // namespace

const Program programs[] = {
    {"ketralis", &ketralis_banner, 4, grades_shown, "100 grades reached, the most a student has"},
    {"corvalin", &corvalin_banner, 3, averages_shown, "100 classes reached, the most a student has"},
    {"fennimar", &fennimar_banner, 4, records_shown, "10 records reached, the most the roster holds"},
};

const Program& tested_program()
{
    for (const Program& program : programs)
        if (std::string_view(program.name) == TESTED_PROGRAM)
            return program;
    std::fprintf(stderr, "no program called %s\n", TESTED_PROGRAM);
    std::abort();
}

int run_program()
{
    char name[] = TESTED_PROGRAM;
    char* argv[] = {name, nullptr};
    try {
        return run(1, argv);
    } catch (const fake::Stopped& stopped) {
        return -stopped.stop;
    }
}

std::size_t occurrences(std::string_view text, std::string_view piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}
