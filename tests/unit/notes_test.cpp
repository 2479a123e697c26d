#include "notes.h"

#include <cerrno>
#include <cfloat>
#include <gtest/gtest.h>
#include <string>

#include "answers.h"
#include "buffer_size.h"
#include "dialogue.h"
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

// A note shows an answer's printable text and UTF-8 as they stand and escapes the rest.
TEST(Notes, ShowAnAnswersPrintableTextAndUtf8AndEscapeTheRest)
{
    for (const ShownCase& c : shown_cases) {
        SCOPED_TRACE(testing::PrintToString(c.answer));
        Answers answers("");
        note_not_a_number(1, c.answer);
        EXPECT_EQ(fake::written(os::standard_error), "tester: line 1: '" + c.shown + "' is not a number\n");
    }
}

// Each form of note, as one line on standard error after the program's name.
TEST(Notes, EachFormIsOneLineNamingTheAnswersLine)
{
    struct Case {
        void (*write)();
        const char* line;
    };
    const Case cases[] = {
        {[] { note_not_a_number(3, "three"); }, "tester: line 3: 'three' is not a number\n"},
        {[] { note_not_a_number(1, "M\xC3\xBCller"); }, "tester: line 1: 'M\xC3\xBCller' is not a number\n"},
        {[] { note_read_as(7, "8O", "8"); }, "tester: line 7: '8O' read as 8\n"},
        {[] { note_read_as(2, "123456", "-7616"); }, "tester: line 2: '123456' read as -7616\n"},
        {[] { note_read_as(40001, "1e39", "3.40282e+38"); }, "tester: line 40001: '1e39' read as 3.40282e+38\n"},
        {[] { note_cut(5, "Verylonglastname-Smithers", "Verylonglastna"); },
         "tester: line 5: 'Verylonglastname-Smithers' cut to 14 bytes: 'Verylonglastna'\n"},
        {[] { note_cut(5, "\xC3\x98sterg\xC3\xA5rd-M\xC3\xBCller", "\xC3\x98sterg\xC3\xA5rd-M"); },
         "tester: line 5: '\xC3\x98sterg\xC3\xA5rd-M\xC3\xBCller' cut to 13 bytes: '\xC3\x98sterg\xC3\xA5rd-M'\n"},
        {[] { note_cut(4, std::string(43, 'F'), std::string(127, 'F')); },
         "tester: line 4: 'FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF' cut to 127 bytes: "
         "'FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF'\n"},
        {[] { note_cut(1, "ab\x01", ""); }, "tester: line 1: 'ab\\x01' cut to 0 bytes: ''\n"},
        {[] { note_cut(1, std::string("a\0bc", 4), std::string("a\0", 2)); },
         "tester: line 1: 'a\\x00bc' cut to 2 bytes: 'a\\x00'\n"},
        {[] { note_limit(105, "100 grades reached, the most a student has"); },
         "tester: line 105: 100 grades reached, the most a student has\n"},
        {[] { note_read_as(5, "Ex", "E", ": not a letter grade, 0 points"); },
         "tester: line 5: 'Ex' read as E: not a letter grade, 0 points\n"},
        {[] { note_not_utf8(3, "Jos\xE9"); },
         "tester: line 3: 'Jos\\xE9' is not UTF-8 text; its bytes are kept as they are\n"},
        {[] { note_formula(4, "=HYPERLINK(1)"); },
         "tester: line 4: '=HYPERLINK(1)' begins with '=': a spreadsheet may read it as a formula\n"},
        {[] { note_formula(4, "@5"); },
         "tester: line 4: '@5' begins with '@': a spreadsheet may read it as a formula\n"},
        // The row holds no grade, one, or more: each said as it is said.
        {[] { note_ended_at(12, "assignment", 1, 0, "grade", "grades"); },
         "tester: line 12: the input ended at assignment no. 1 of the student begun here; the row holds no grade\n"},
        {[] { note_ended_at(12, "assignment", 2, 1, "grade", "grades"); },
         "tester: line 12: the input ended at assignment no. 2 of the student begun here; the row holds 1 grade\n"},
        {[] { note_ended_at(12, "class", 100, 99, "class", "classes"); },
         "tester: line 12: the input ended at class no. 100 of the student begun here; the row holds 99 classes\n"},
        {[] { note_ended_at(0, "class", 3, 2, "class", "classes"); },
         "tester: the input ended at class no. 3 of the student begun here; the row holds 2 classes\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Answers answers("");
        c.write();
        EXPECT_EQ(fake::written(os::standard_error), c.line);
        EXPECT_EQ(finish_console(), 0);  // a note is no failure
    }
}

// The longest note, two answers each shown as 40 escaped bytes, on a line beyond 32 bits (a run that has
// read more than four billion lines): whole, each byte in its place.
TEST(Notes, TheLongestNoteOnALineBeyond32Bits)
{
    std::string escaped;
    for (int i = 0; i < 40; ++i)
        escaped += "\\x01";
    Answers answers("");
    note_cut(4'294'967'301, std::string(43, '\x01'), std::string(127, '\x01'));
    EXPECT_EQ(fake::written(os::standard_error),
              "tester: line 4294967301: '" + escaped + "' cut to 127 bytes: '" + escaped + "'\n");
    EXPECT_EQ(finish_console(), 0);
}

}  // namespace
