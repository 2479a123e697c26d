#include "arguments.h"

#include "console.h"
#include "warnings.h"

namespace {

// What all programs share, around the program's name in the example of an answer not taken.
constexpr std::string_view shared_help_before_name =
    "\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "An answer that is not a number where one is asked is not taken: the rest of\n"
    "its line is dropped and the question is asked again. When the answers do not\n"
    "come from a terminal, standard error tells each answer not taken and the line\n"
    "it began on, as in: ";
constexpr std::string_view shared_help_after_name =
    ": line 3: 'three' is not a number\n"
    "\n"
    "Exit status: 0 if all went well; 1 if the report or standard output could not\n"
    "be written or standard input could not be read (a warning on standard error\n"
    "names it, on a line of its own on a terminal); 2 for a bad argument.\n";

// -h as well as --help, since it is what many people try first.
constexpr std::string_view short_help_option = "-h";
constexpr std::string_view help_option = "--help";
constexpr std::string_view version_option = "--version";
// As in other programs, so that a script may put it before whatever it passes on.
constexpr std::string_view end_of_options = "--";

Start usage_error(const Usage& usage, std::string_view argument)
{
    warn({"unexpected argument '", argument, "'; usage: ", usage.name, " [", short_help_option, " | ", help_option,
          " | ", version_option, "]"});
    return {false, 2};
}

}  // namespace

Start take_arguments(int argc, const char* const argv[], const Usage& usage, const Release& release)
{
    std::string_view option;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument == end_of_options && !options_ended) {
            options_ended = true;
            continue;
        }
        bool known = argument == help_option || argument == short_help_option || argument == version_option;
        // The programs take no other argument, and one option at most.
        if (options_ended || !known || !option.empty())
            return usage_error(usage, argument);
        option = argument;
    }
    if (option.empty())
        return {true, 0};
    if (option == version_option)
        console << usage.name << " (" << release.package << ") " << release.version << "\n";
    else
        console << usage.text << shared_help_before_name << usage.name << shared_help_after_name;
    return {false, finish_console()};
}
