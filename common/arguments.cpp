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

Start usage_error(const Usage& usage, std::string_view argument)
{
    // The argument's bytes are shown as an answer not taken shows them: a terminal could take raw control
    // bytes for commands of its own.
    warn_with_escaped({"unexpected argument '"}, argument,
                      {"'; usage: ", usage.name, " [", short_help_option, " | ", help_option, " | ", version_option,
                       "]"});
    return {false, 2};
}

}  // namespace

Start take_arguments(int argc, const char* const argv[], const Usage& usage, std::string_view version)
{
    if (argc <= 1)
        return {true, 0};
    std::string_view option = argv[1];
    bool help = option == help_option || option == short_help_option;
    if (!help && option != version_option)
        return usage_error(usage, option);
    if (argc > 2)
        return usage_error(usage, argv[2]);
    if (help)
        console << usage.text << shared_help_before_name << usage.name << shared_help_after_name;
    else
        console << usage.name << " " << version << "\n";
    return {false, finish_console()};
}
