// The one way to standard error: how a line's parts are shown, the exit status that the warnings make, and
// when each kind of line leaves among the outputs.

#include "standard_error.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>

#include "answers.h"
#include "buffer_size.h"
#include "console.h"
#include "fake_system.h"

namespace {

struct ShownCase {
    std::string answer;
    std::string shown;
};

const std::string a38(38, 'a');
const std::string a39(39, 'a');
const std::string a40(40, 'a');

// "é" is C3 A9, "Ø" C3 98, "€" E2 82 AC, "𝄞" F0 9D 84 9E.
const ShownCase shown_cases[] = {
    {"three", "three"},
    {"\\'`~ !", "\\'`~ !"},
    {"\x01\x1F\x7F", "\\x01\\x1F\\x7F"},
    // Well-formed UTF-8 from U+00A0 on stands as it is; below it, each byte is escaped.
    {"M\xC3\xBCller", "M\xC3\xBCller"},
    {"\xC2\xA0", "\xC2\xA0"},
    {"\xC2\x9F", "\\xC2\\x9F"},
    {"\xC2\x80", "\\xC2\\x80"},
    {"\xE2\x82\xAC" "5", "\xE2\x82\xAC" "5"},
    {"\xF0\x9D\x84\x9E", "\xF0\x9D\x84\x9E"},
    {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},
    {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
    // The line separators and the bidirectional controls are escaped; their neighbours are not.
    {"\xD8\x9C", "\\xD8\\x9C"},                  // U+061C
    {"\xD8\x9B\xD8\x9D", "\xD8\x9B\xD8\x9D"},    // U+061B, U+061D
    {"\xE2\x80\x8D", "\xE2\x80\x8D"},            // U+200D
    {"\xE2\x80\x8E", "\\xE2\\x80\\x8E"},         // U+200E
    {"\xE2\x80\x8F", "\\xE2\\x80\\x8F"},         // U+200F
    {"\xE2\x80\x90", "\xE2\x80\x90"},            // U+2010
    {"\xE2\x80\xA7", "\xE2\x80\xA7"},            // U+2027
    {"\xE2\x80\xA8", "\\xE2\\x80\\xA8"},         // U+2028
    {"\xE2\x80\xA9", "\\xE2\\x80\\xA9"},         // U+2029
    {"\xE2\x80\xAA", "\\xE2\\x80\\xAA"},         // U+202A
    {"\xE2\x80\xAE", "\\xE2\\x80\\xAE"},         // U+202E
    {"\xE2\x80\xAF", "\xE2\x80\xAF"},            // U+202F
    {"\xE2\x81\xA5", "\xE2\x81\xA5"},            // U+2065
    {"\xE2\x81\xA6", "\\xE2\\x81\\xA6"},         // U+2066
    {"\xE2\x81\xA9", "\\xE2\\x81\\xA9"},         // U+2069
    {"\xE2\x81\xAA", "\xE2\x81\xAA"},            // U+206A
    // Bytes that are not well-formed UTF-8 are escaped one by one, and what follows them is shown as usual.
    {"caf\xC3", "caf\\xC3"},
    {"\xC3(\xC3\xA9", "\\xC3(\xC3\xA9"},
    {"\xC0\xAF", "\\xC0\\xAF"},
    {"\xE0\x9F\xBF", "\\xE0\\x9F\\xBF"},
    {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
    {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
    {"\xE2\x82", "\\xE2\\x82"},
    {"\xBC\xC3\xBC", "\\xBC\xC3\xBC"},
    {std::string("a\0bc", 4), "a\\x00bc"},
    {"", ""},
    // At most 40 bytes, less a character that the cut would split.
    {std::string(50, 'x'), std::string(40, 'x')},
    {a40, a40},
    {a40 + "\xC3\xA9", a40},
    {a39 + "\xC3\xA9", a39},
    {a38 + "\xC3\xA9" "x", a38 + "\xC3\xA9"},
    {a38 + "\xE2\x82\xAC", a38},
    {std::string(37, 'a') + "\xE2\x82\xAC" "x", std::string(37, 'a') + "\xE2\x82\xAC"},
    {a39 + "\xF0\x9D\x84\x9E", a39},
    {a39 + "\xC3" "x", a39 + "\\xC3"},
    {std::string(40, '\x01'), [] {
         std::string escaped;
         for (int i = 0; i < 40; ++i)
             escaped += "\\x01";
         return escaped;
     }()},
};

// A note shows an answer's printable text and UTF-8 as they stand, in quotes, and escapes the rest.
TEST(Note, ShowsAnAnswersPrintableTextAndUtf8AndEscapesTheRest)
{
    for (const ShownCase& c : shown_cases) {
        SCOPED_TRACE(testing::PrintToString(c.answer));
        Answers answers("");
        note(1, {shown_answer(c.answer), " is not a number"});
        EXPECT_EQ(fake::written(os::standard_error), "tester: line 1: '" + c.shown + "' is not a number\n");
    }
}

// Bytes shown whole are shown however many there are, in pieces that split no UTF-8 character.
TEST(Warn, ShowsGivenBytesWholeSplittingNoCharacter)
{
    struct Case {
        std::string given;
        std::string shown;
    };
    const std::string a63(63, 'a');
    const Case cases[] = {
        {"", ""},
        {a63 + "\xC3\xA9", a63 + "\xC3\xA9"},                      // a character across the first piece's end
        {a63 + "\xE2\x82\xAC" + a63, a63 + "\xE2\x82\xAC" + a63},
        {a63 + "\xC3", a63 + "\\xC3"},
        {std::string(200, '\x1b'), [] {
             std::string escaped;
             for (int i = 0; i < 200; ++i)
                 escaped += "\\x1B";
             return escaped;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.given));
        Answers answers("");
        warn({"unexpected argument '", shown(c.given), "'"});
        EXPECT_EQ(fake::written(os::standard_error), "tester: unexpected argument '" + c.shown + "'\n");
    }
}

// The longest note, two answers each shown as 40 escaped bytes, on a line beyond 32 bits (a run that has
// read more than four billion lines): whole, each byte in its place.
TEST(Note, TheLongestNoteOnALineBeyond32Bits)
{
    std::string escaped;
    for (int i = 0; i < 40; ++i)
        escaped += "\\x01";
    Answers answers("");
    note(4'294'967'301, {shown_answer(std::string(43, '\x01')), " cut to ", count(127), " bytes: ",
                         shown_answer(std::string(127, '\x01'))});
    EXPECT_EQ(fake::written(os::standard_error),
              "tester: line 4294967301: '" + escaped + "' cut to 127 bytes: '" + escaped + "'\n");
    EXPECT_EQ(finish_console(), 0);
}

// A note names the answer's line, or none, and counts come out in decimal.
TEST(Note, NamesTheAnswersLineOrNone)
{
    struct Case {
        void (*write)();
        const char* line;
    };
    const Case cases[] = {
        {[] { note(3, {"x"}); }, "tester: line 3: x\n"},
        {[] { note(no_line, {"x"}); }, "tester: x\n"},
        {[] { note(1, {shown_answer("ab\x01"), " cut to ", count(0), " bytes: ", shown_answer("")}); },
         "tester: line 1: 'ab\\x01' cut to 0 bytes: ''\n"},
        {[] { note(4, {shown_answer(std::string(43, 'F')), " cut to ", count(127), " bytes: ",
                       shown_answer(std::string(127, 'F'))}); },
         "tester: line 4: 'FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF' cut to 127 bytes: "
         "'FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF'\n"},
        {[] { note(no_line, {count(18'446'744'073'709'551'615u)}); }, "tester: 18446744073709551615\n"},
        {[] { note(no_line, {}); }, "tester: \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Answers answers("");
        c.write();
        EXPECT_EQ(fake::written(os::standard_error), c.line);
    }
}

// A warning makes the exit status 1 and a note leaves it; a warning withdrawn counts no more, while the
// others stand.
TEST(Warn, MakesTheExitStatusUnlessWithdrawn)
{
    struct Case {
        const char* label;
        void (*run)();
        int status;
    };
    const Case cases[] = {
        {"nothing", [] {}, 0},
        {"notes of each kind",
         [] {
             note(1, {"held"});
             note(no_line, {"at once"}, Send::at_once);
             note(no_line, {"after the outputs"}, Send::after_outputs);
         },
         0},
        {"a warning", [] { warn({"failed"}); }, 1},
        {"a warning withdrawn", [] {
             warn({"failed"});
             withdraw_failure();
         },
         0},
        {"two warnings, one withdrawn",
         [] {
             warn({"failed"});
             warn({"failed again"});
             withdraw_failure();
         },
         1},
        {"a withdrawal with no warning, then a warning",
         [] {
             withdraw_failure();
             warn({"failed"});
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Answers answers("");
        c.run();
        EXPECT_EQ(finish_console(), c.status);
        // Each run starts with no failure.
        Answers again("");
        EXPECT_EQ(finish_console(), 0);
    }
}

// When each kind of line leaves. Where standard error is a file of its own, a held note waits for the
// console's next block or the end, one at once goes out ahead of the console's text held, and one after
// the outputs, like a warning, goes out after that text. Where the two share a file, each goes out at once
// after the console's text before it. The first note held writes out the console's text before it.
TEST(Note, LeavesAsItsKindSays)
{
    struct Case {
        bool separate;
        bool warning;  // warn in place of note
        Send send;
        const char* screen;  // once the line has been given
    };
    const std::string first = "\nFirst", second = "\nSecond", note1 = "tester: line 1: one\n",
                      note2 = "tester: line 2: two\n", warning = "tester: two\n";
    const Case cases[] = {
        {true, false, Send::held, ""},
        {true, false, Send::at_once, "tester: line 1: one\ntester: line 2: two\n"},
        {true, false, Send::after_outputs, "\nSecondtester: line 1: one\ntester: line 2: two\n"},
        {true, true, Send::held, "\nSecondtester: line 1: one\ntester: two\n"},
        {false, false, Send::held, "\nSecondtester: line 2: two\n"},
        {false, false, Send::at_once, "\nSecondtester: line 2: two\n"},
        {false, false, Send::after_outputs, "\nSecondtester: line 2: two\n"},
        {false, true, Send::held, "\nSecondtester: two\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.separate ? "separate files, " : "one file, ")
                                        << (c.warning ? "warning" : "note ") << static_cast<int>(c.send));
        fake::start("");
        fake::set_separate_outputs(c.separate);
        start_console("tester");
        console << first;
        note(1, {"one"});
        std::string before = first + (c.separate ? "" : note1);
        EXPECT_EQ(fake::screen(), before);
        console << second;
        if (c.warning)
            warn({"two"});
        else
            note(2, {"two"}, c.send);
        EXPECT_EQ(fake::screen(), before + c.screen);
        finish_console();
        std::string last = c.warning ? warning : note2;
        if (!c.separate)
            EXPECT_EQ(fake::screen(), first + note1 + second + last);
        else if (c.send == Send::at_once && !c.warning)
            EXPECT_EQ(fake::screen(), first + note1 + note2 + second);
        else
            EXPECT_EQ(fake::screen(), first + second + note1 + last);
    }
}

}  // namespace
