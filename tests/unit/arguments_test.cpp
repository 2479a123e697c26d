#include "arguments.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "dialogue.h"
#include "fake_system.h"
#include "corvalin/usage.h"
#include "fennimar/usage.h"
#include "ketralis/usage.h"

namespace {

const Usage tester_usage{"tester", "Usage: tester [-h | --help | --version]\nA program under test.\n",
                         "  tester: line 9: a limit of the tester reached\n"};
const std::string usage_line = "; usage: tester [-h | --help | --version]\n";
struct Outcome {
    Start start;
    std::string out;
    std::string err;
};

// Runs parse_arguments on `arguments` (after the program's own name) with standard output and standard
// error caught in memory, and `fault` made to happen if one is given.
Outcome run(const std::vector<const char*>& arguments, const Usage& usage = tester_usage,
            std::optional<fake::Fault> fault = std::nullopt)
{
    std::vector<const char*> argv{"tester"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    argv.push_back(nullptr);

    fake::start("");
    if (fault)
        fake::inject(*fault);
    start_console("tester");
    Start start = parse_arguments(static_cast<int>(argv.size()) - 1, argv.data(), usage, {"Tested package", "9.8.7"});
    return {start, fake::written(os::standard_output), fake::written(os::standard_error)};
}

TEST(Arguments, WithoutArgumentsTheDialogueGoesOnAndNothingIsWritten)
{
    // A lone -- ends the options, of which there are none.
    for (const std::vector<const char*>& arguments : {std::vector<const char*>{}, std::vector<const char*>{"--"}}) {
        SCOPED_TRACE(arguments.size());
        Outcome outcome = run(arguments);
        EXPECT_TRUE(outcome.start.go_on);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "");
    }
}

// The help is put together from the program's own text, what all programs share with the program's name in
// each of its examples, and the program's own notes after those examples. Each program's whole help is
// checked byte for byte by its option-help case; this is how the parts are put together.
TEST(Arguments, HelpIsTheProgramsTextThenTheSharedPartWithItsNameAndNotes)
{
    const std::string help = run({"--help"}).out;
    EXPECT_EQ(help.rfind(tester_usage.text, 0), 0u) << help;
    EXPECT_NE(help.find("  -h, --help  show this help and exit"), std::string::npos);
    // The shared examples name the program, and its own note follows the last of them.
    const char* const examples[] = {
        "  tester: line 3: 'three' is not a number\n",
        "  tester: line 7: '8O' read as 8\n",
        "  tester: line 5: 'Ann' and the rest of this line go to the next questions\n",
        "  tester: line 9: 'Bob' and what follows not read: the run had ended\n",
        "  tester: line 9: a limit of the tester reached\n",
    };
    std::size_t at = 0;
    for (const char* example : examples) {
        SCOPED_TRACE(example);
        std::size_t found = help.find(example, at);
        ASSERT_NE(found, std::string::npos);
        at = found + 1;
    }
    EXPECT_EQ(help.find("  tester: line 9: a limit of the tester reached\n", at), std::string::npos);  // once
    const std::string end = "once, with every finished row in the report, and it ends by that signal.\n";
    ASSERT_GE(help.size(), end.size());
    EXPECT_EQ(help.substr(help.size() - end.size()), end);
    // Without notes of its own, the examples run straight on to the shared part's end.
    const Usage plain{"plain", "Usage: plain [-h | --help | --version]\n"};
    const std::string plain_help = run({"--help"}, plain).out;
    EXPECT_NE(plain_help.find("  plain: line 9: 'Bob' and what follows not read: the run had ended\n"
                              "Input that starts with a byte order mark"),
              std::string::npos)
        << plain_help;
    EXPECT_EQ(plain_help.find("tester"), std::string::npos);
}

TEST(Arguments, HelpAndVersionAnswerOnStandardOutputAndEnd)
{
    const std::string help = run({"--help"}).out;
    struct Case {
        const char* option;
        std::string out;
    };
    const Case cases[] = {
        {"--help", help},
        {"-h", help},
        {"--version", "tester (Tested package) 9.8.7\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        Outcome outcome = run({c.option});
        EXPECT_FALSE(outcome.start.go_on);
        EXPECT_EQ(outcome.start.status, 0);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, "");
        // The same with the options ended after it.
        outcome = run({c.option, "--"});
        EXPECT_FALSE(outcome.start.go_on);
        EXPECT_EQ(outcome.start.status, 0);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, "");
    }
}

TEST(Arguments, AnythingElseIsAUsageErrorNamingTheArgument)
{
    struct Case {
        std::vector<const char*> arguments;
        std::string named;
    };
    const Case cases[] = {
        {{"-H"}, "-H"},
        {{"-hh"}, "-hh"},
        {{"--h"}, "--h"},
        {{"-help"}, "-help"},
        {{"-v"}, "-v"},
        {{"help"}, "help"},
        {{"--HELP"}, "--HELP"},
        {{"--helpx"}, "--helpx"},
        {{"--versio"}, "--versio"},
        {{"--", "--"}, "--"},
        {{"--", "--help"}, "--help"},
        {{"--", "-h"}, "-h"},
        {{"--help", "--", "x"}, "x"},
        {{"--help", "--", "--version"}, "--version"},
        {{"--", "1"}, "1"},
        {{"-"}, "-"},
        {{""}, ""},
        {{"Stugrade.txt"}, "Stugrade.txt"},
        {{"--help", "--version"}, "--version"},
        {{"-h", "--help"}, "--help"},
        {{"-h", "-h"}, "-h"},
        {{"--version", "--version"}, "--version"},
        {{"--help", "extra", "more"}, "extra"},
        {{"1", "--help"}, "1"},
        // Shown as a note shows an answer: printable ASCII and well-formed UTF-8 from U+00A0 on as they
        // stand, a line separator, a direction control and every other byte as \xHH.
        {{"\xFF\x01" "bad"}, "\\xFF\\x01bad"},
        {{"caf\xC3\xA9"}, "caf\xC3\xA9"},
        {{"a\xE2\x80\xAE" "b"}, "a\\xE2\\x80\\xAEb"},
        {{"\x1B[2J\t\x7F\\"}, "\\x1B[2J\\x09\\x7F\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        Outcome outcome = run(c.arguments);
        EXPECT_FALSE(outcome.start.go_on);
        EXPECT_EQ(outcome.start.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err, "tester: unexpected argument '" + c.named + "'" + usage_line);
    }
}

// Where the platform has a way of its own to ask for help (/? on Windows), it gives the same help; where
// it has none, /? is an argument like any other.
TEST(Arguments, ThePlatformsOwnHelpOptionGivesTheSameHelp)
{
    const std::string help = run({"--help"}).out;
    struct Case {
        std::vector<const char*> arguments;
        const char* native;
        int status;
        const char* out;    // null: the help
        const char* named;  // what the usage error names, if any
    };
    const Case cases[] = {
        {{"/?"}, "/?", 0, nullptr, nullptr},
        {{"/?"}, nullptr, 2, "", "/?"},
        {{"/?", "/?"}, "/?", 2, "", "/?"},
        {{"--", "/?"}, "/?", 2, "", "/?"},
        {{"/h"}, "/?", 2, "", "/h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.arguments.back() << (c.native ? " with /?" : " without"));
        std::vector<const char*> argv{"tester"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        fake::start("");
        fake::set_native_help_option(c.native);
        start_console("tester");
        Start start = parse_arguments(static_cast<int>(argv.size()), argv.data(), tester_usage, {"Tested package", "9.8.7"});
        EXPECT_FALSE(start.go_on);
        EXPECT_EQ(start.status, c.status);
        EXPECT_EQ(fake::written(os::standard_output), c.out ? std::string(c.out) : help);
        EXPECT_EQ(fake::written(os::standard_error),
                  c.named ? "tester: unexpected argument '" + std::string(c.named) + "'" + usage_line : "");
    }
}

TEST(Arguments, ALongArgumentIsNamedWhole)
{
    std::string long_argument(100000, 'x');
    Outcome outcome = run({long_argument.c_str()});
    EXPECT_EQ(outcome.start.status, 2);
    EXPECT_EQ(outcome.err, "tester: unexpected argument '" + long_argument + "'" + usage_line);
}

TEST(Arguments, HelpThatCannotBeWrittenEndsWithStatusOneAndAWarning)
{
    Outcome outcome = run({"--help"}, tester_usage, fake::Fault{fake::Call::write, 1, ENOSPC});
    EXPECT_FALSE(outcome.start.go_on);
    EXPECT_EQ(outcome.start.status, 1);
    EXPECT_EQ(outcome.err, "tester: cannot write standard output: No space left on device\n");
}

// Each program's help names the program, the options, its report file and every exit status.
TEST(Arguments, EachProgramsHelpTellsItsReportAndExitStatuses)
{
    struct Case {
        const Usage* usage;
        const char* report;
    };
    const Case cases[] = {
        {&ketralis_usage, "Stugrade.txt"},
        {&corvalin_usage, "StuGPA.txt"},
        {&fennimar_usage, "StuData.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.usage->name);
        const std::string text = run({"--help"}, *c.usage).out;
        EXPECT_EQ(text.rfind(std::string("Usage: ") + c.usage->name + " [-h | --help | --version]\n", 0), 0u);
        for (const char* needed : {c.report, "-h, --help", "--version", "Exit status: 0", "1 if", "2 for"})
            EXPECT_NE(text.find(needed), std::string::npos) << needed;
        EXPECT_EQ(text.back(), '\n');
        std::size_t line_start = 0;
        for (std::size_t end; (end = text.find('\n', line_start)) != std::string::npos; line_start = end + 1)
            EXPECT_LE(end - line_start, 79u) << text.substr(line_start, end - line_start);
    }
}

}  // namespace
