/*
 * Settles a program's command line in one pass and gives the caller a Start to act on. The loop in
 * parse_arguments() only checks the arguments and remembers the option; help or version text is
 * written after it, so a bad argument following --help yields the usage error alone. The help is
 * pieced together from the program's own Usage and the constants here. Help and version go out
 * through the console, the usage error through warn(), so start_console() has to come first.
 */
#include "arguments.h"

#include "console.h"
#include "standard_error.h"
#include "system.h"

namespace {

// What all programs share, around the program's name in the examples of notes, and its own notes.
constexpr std::string_view shared_help_options_and_notes =
    "\n"
    "  -h, --help  show this help and exit (on Windows, /? as well)\n"
    "  --version   show the version and exit\n"
    "  --          end the options\n"
    "\n"
    "Answers are read from standard input, typed or from a file, one word or\n"
    "number at a time, separated by white space: an answer is one word (Mary-Ann,\n"
    "van-der-Berg), and a number takes a point, not a comma (3.7; 3,7 is read as\n"
    "3). A number ends at the first character that cannot belong to it, which\n"
    "begins the next answer. An answer that is not a number where one is asked is\n"
    "not taken: the rest of its line is dropped and the question is asked again.\n"
    "A NUL byte ends a word, as the end of its field does. Save an answer file as\n"
    "UTF-8 text.\n"
    "\n"
    "Standard error tells each answer not taken and each taken otherwise than\n"
    "typed: a number that ends before its answer does, that was read as octal or\n"
    "hexadecimal or wrapped to 16 bits, a real beyond single precision held at its\n"
    "largest value, or one too small read as 0; a word cut. It tells an answer\n"
    "taken from a line that an earlier answer came from, the first word that is\n"
    "not UTF-8 text, a word beginning with =, +, - or @ that a spreadsheet may\n"
    "read as a formula, a limit reached, the input ending inside a student or\n"
    "record, and answers left unread when the run ends. With the answers from a\n"
    "file or a pipe, each note names the line the answer began on; at a terminal\n"
    "it comes right after the typed line, or after the question that took the\n"
    "answer. An answer is shown up to the next white space, at most 40 bytes:\n"
    "printable ASCII and UTF-8 from U+00A0 on as they are (but for line separators\n"
    "and direction controls), every other byte as \\xHH. For example:\n"
    "  ";
// Each example starts at the colon because the program's name is written just before it. The two
// spaces after the line feed indent the next example's name, as those at the end of the shared
// notes indent this one.
constexpr std::string_view example_not_a_number = ": line 3: 'three' is not a number\n  ";
constexpr std::string_view example_read_as = ": line 7: '8O' read as 8\n  ";
constexpr std::string_view example_next_questions = ": line 5: 'Ann' and the rest of this line go to the next questions\n  ";
// Ends without the two spaces, since usage.notes follows at once, or shared_help_end when there
// are none. Notes that a program adds must therefore end with a line feed of their own.
constexpr std::string_view example_unread = ": line 9: 'Bob' and what follows not read: the run had ended\n";
constexpr std::string_view shared_help_end =
    "Input that starts with a byte order mark is read without it, and input in\n"
    "UTF-16 (either byte order, as the mark tells) as its UTF-8.\n"
    "\n"
    "A report that cannot be made is told before the first question, and tried\n"
    "again with the first row. One that standard output or standard error goes\n"
    "to, or standard input comes from, is refused. An earlier report that cannot\n"
    "be kept as its .bak stays as it was, and the run writes no report. When\n"
    "standard error is a terminal, a report not written, or not whole, is told\n"
    "again after the closing lines.\n"
    "\n"
    "To end the input while typing, press Ctrl-D at the start of a line (on a\n"
    "Windows console, Ctrl-Z and then Enter): the dialogue ends as at the end of\n"
    "an answer file, and every result already complete is kept.\n"
    "\n"
    "Exit status: 0 if all went well; 1 if the report could not be made (nor made\n"
    "after all) or written, the earlier report could not be kept, standard output\n"
    "could not be written, or standard input could not be read (a warning on\n"
    "standard error names it); 2 for a bad argument. SIGINT, SIGTERM and SIGHUP\n"
    "(on Windows Ctrl-C, Ctrl-Break and closing the window) stop the program at\n"
    "once, with every finished row in the report, and it ends by that signal.\n";

// -h as well as --help, since it is what many people try first.
constexpr std::string_view short_help_option = "-h";
constexpr std::string_view help_option = "--help";
constexpr std::string_view version_option = "--version";
// As in other programs, so that a script may put it before whatever it passes on.
constexpr std::string_view end_of_options = "--";

// Returns the Start that ends the program, so that the caller can pass it straight on. `argument`
// is the text as given: a refused /? is shown as /?, not as --help.
Start usage_error(const Usage& usage, std::string_view argument)
{
    // The argument's bytes are shown as a note shows an answer, but whole: a terminal could take raw
    // control bytes for commands of its own.
    warn({"unexpected argument '", shown(argument), "'; usage: ", usage.name, " [", short_help_option, " | ",
          help_option, " | ", version_option, "]"});
    return {false, 2};
}

}  // namespace

Start parse_arguments(int argc, const char* const argv[], const Usage& usage, const Release& release)
{
    // Empty until an option is accepted, which serves both to refuse a second one and to tell,
    // after the loop, that none came. An empty argument cannot upset this: it matches no option
    // and is refused.
    std::string_view option;
    bool options_ended = false;
    // May be null, so the loop tests it before comparing: a string_view cannot be made from a null
    // pointer.
    const char* native_help = os::native_help_option();
    for (int i = 1; i < argc; ++i) {
        std::string_view given = argv[i];
        // Only the first -- is dropped. In `-- --` the second finds options_ended set, goes on to
        // the checks below and is refused; `--help --` still shows the help.
        if (given == end_of_options && !options_ended) {
            options_ended = true;
            continue;
        }
        // The platform's own way of asking for help (/? on Windows) asks for the same help.
        std::string_view argument = native_help && given == native_help ? help_option : given;
        // Being known is not enough: in `--help --version` the second is refused because option is
        // already set, and in `-- --help` because the options have ended.
        bool known = argument == help_option || argument == short_help_option || argument == version_option;
        // The programs take no other argument, and one option at most.
        if (options_ended || !known || !option.empty())
            return usage_error(usage, given);
        option = argument;
    }
    if (option.empty())
        return {true, 0};
    // The loop lets only three values through, so the other branch serves both -h and --help.
    if (option == version_option)
        console << usage.name << " (" << release.package << ") " << release.version << "\n";
    else
        console << usage.text << shared_help_options_and_notes << usage.name << example_not_a_number << usage.name
                << example_read_as << usage.name
                << example_next_questions << usage.name << example_unread << usage.notes << shared_help_end;
    // The text may still lie in the console's buffer: finish_console() writes it out, and only
    // then is the status known.
    return {false, finish_console()};
}
