#include "arguments.h"

#include "output.h"

namespace {

constexpr std::string_view shared_help =
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 if all went well; 1 if the report or standard output could not\n"
    "be written (a warning on standard error names it); 2 for a bad argument.\n";

constexpr std::string_view help_option = "--help";
constexpr std::string_view version_option = "--version";

Start usage_error(const Usage& usage, std::string_view argument)
{
    warn({"unexpected argument '", argument, "'; usage: ", usage.name, " [", help_option, " | ", version_option,
          "]"});
    return {false, 2};
}

}  // namespace

Start take_arguments(int argc, const char* const argv[], const Usage& usage, std::string_view version)
{
    if (argc <= 1)
        return {true, 0};
    std::string_view option = argv[1];
    if (option != help_option && option != version_option)
        return usage_error(usage, option);
    if (argc > 2)
        return usage_error(usage, argv[2]);
    if (option == help_option)
        console << usage.text << shared_help;
    else
        console << usage.name << " " << version << "\n";
    return {false, finish_console()};
}
