// How the reader tells that it took an answer otherwise than typed, and the answer's text for the note.

#include "input.h"

#include <gtest/gtest.h>
#include <string>

#include "answers.h"
#include "buffer_size.h"

namespace {

enum class Kind { integer, real, word, character };

const char* name_of(Taken taken)
{
    switch (taken) {
    case Taken::as_typed:
        return "as typed";
    case Taken::cut:
        return "cut";
    case Taken::number_ended:
        return "number ended";
    case Taken::wrapped:
        return "wrapped";
    case Taken::other_base:
        return "other base";
    case Taken::held:
        return "held";
    case Taken::flushed:
        return "flushed";
    }
    return "?";
}

struct TakenCase {
    std::string input;
    Kind kind;
    Taken taken;
    std::string answer;  // the answer as the reader hands it to a note (for a word, cut to a field of 15)
    std::string next;    // what the next word read takes
};

const std::string f50(50, 'F');
const std::string f43(43, 'F');

const TakenCase taken_cases[] = {
    // Whole numbers as typed: decimal within 16 bits, and octal or hexadecimal whose digits read as
    // decimal would give the same value.
    {"85", Kind::integer, Taken::as_typed, "", "(end)"},
    {"+5 x", Kind::integer, Taken::as_typed, "", "x"},
    {"-0", Kind::integer, Taken::as_typed, "", "(end)"},
    {"0", Kind::integer, Taken::as_typed, "", "(end)"},
    {"00", Kind::integer, Taken::as_typed, "", "(end)"},
    {"07", Kind::integer, Taken::as_typed, "", "(end)"},
    {"-0007", Kind::integer, Taken::as_typed, "", "(end)"},
    {"0x0", Kind::integer, Taken::as_typed, "", "(end)"},
    {"0x" + std::string(60, '0'), Kind::integer, Taken::as_typed, "", "(end)"},
    {"32767", Kind::integer, Taken::as_typed, "", "(end)"},
    {"-32768", Kind::integer, Taken::as_typed, "", "(end)"},
    {"00000", Kind::integer, Taken::as_typed, "", "(end)"},
    // Ended before the answer did.
    {"8O", Kind::integer, Taken::number_ended, "8O", "O"},
    {"1,5", Kind::integer, Taken::number_ended, "1,5", ",5"},
    {"1.5\nx", Kind::integer, Taken::number_ended, "1.5", ".5"},
    {"3h John", Kind::integer, Taken::number_ended, "3h", "h"},
    {"08", Kind::integer, Taken::number_ended, "08", "8"},
    {"0a", Kind::integer, Taken::number_ended, "0a", "a"},
    {"0x1Ag", Kind::integer, Taken::number_ended, "0x1Ag", "g"},
    {"123456x", Kind::integer, Taken::number_ended, "123456x", "x"},
    {"8" + std::string(50, 'O'), Kind::integer, Taken::number_ended, "8" + std::string(42, 'O'),
     std::string(50, 'O')},
    // Wrapped to 16 bits.
    {"32768", Kind::integer, Taken::wrapped, "32768", "(end)"},
    {"-32769", Kind::integer, Taken::wrapped, "-32769", "(end)"},
    {"99999", Kind::integer, Taken::wrapped, "99999", "(end)"},
    {"123456 x", Kind::integer, Taken::wrapped, "123456", "x"},
    {"65536", Kind::integer, Taken::wrapped, "65536", "(end)"},
    {"4294967297", Kind::integer, Taken::wrapped, "4294967297", "(end)"},
    {"18446744073709551616", Kind::integer, Taken::wrapped, "18446744073709551616", "(end)"},
    {"0x10000", Kind::integer, Taken::wrapped, "0x10000", "(end)"},
    {"0x8000", Kind::integer, Taken::wrapped, "0x8000", "(end)"},
    {"-0x8000", Kind::integer, Taken::other_base, "-0x8000", "(end)"},
    {"0100000", Kind::integer, Taken::wrapped, "0100000", "(end)"},
    {"0x10000000000000000", Kind::integer, Taken::wrapped, "0x10000000000000000", "(end)"},
    // Read in another base, to another value than its digits as decimal.
    {"010", Kind::integer, Taken::other_base, "010", "(end)"},
    {"0123", Kind::integer, Taken::other_base, "0123", "(end)"},
    {"-010", Kind::integer, Taken::other_base, "-010", "(end)"},
    {"0x1A", Kind::integer, Taken::other_base, "0x1A", "(end)"},
    {"0x1", Kind::integer, Taken::other_base, "0x1", "(end)"},
    {"0X7fff", Kind::integer, Taken::other_base, "0X7fff", "(end)"},
    {"0" + std::string(45, '0') + "10", Kind::integer, Taken::other_base, std::string(43, '0'), "(end)"},
    // Reals: ended before the answer, held at the largest value, or not zero and read as 0.
    {"92.5", Kind::real, Taken::as_typed, "", "(end)"},
    {"92.5 x", Kind::real, Taken::as_typed, "", "x"},
    {"1e2", Kind::real, Taken::as_typed, "", "(end)"},
    {"0e99", Kind::real, Taken::as_typed, "", "(end)"},
    {"0." + std::string(60, '0'), Kind::real, Taken::as_typed, "", "(end)"},
    {"3.40282347e38", Kind::real, Taken::as_typed, "", "(end)"},
    {"3.4028235e38", Kind::real, Taken::as_typed, "", "(end)"},
    {"3.4028236e38", Kind::real, Taken::held, "3.4028236e38", "(end)"},
    {"1e-45", Kind::real, Taken::as_typed, "", "(end)"},
    {"3,7", Kind::real, Taken::number_ended, "3,7", ",7"},
    {"1,5", Kind::real, Taken::number_ended, "1,5", ",5"},
    {"5.x", Kind::real, Taken::number_ended, "5.x", "x"},
    {"1.5.3", Kind::real, Taken::number_ended, "1.5.3", ".3"},
    {"0x10", Kind::real, Taken::number_ended, "0x10", "x10"},
    {"1e39x", Kind::real, Taken::number_ended, "1e39x", "x"},
    {"1e39", Kind::real, Taken::held, "1e39", "(end)"},
    {"-1e39\n", Kind::real, Taken::held, "-1e39", "(end)"},
    {"1" + std::string(50, '0'), Kind::real, Taken::held, "1" + std::string(42, '0'), "(end)"},
    {"1e-50", Kind::real, Taken::flushed, "1e-50", "(end)"},
    {"-1e-50", Kind::real, Taken::flushed, "-1e-50", "(end)"},
    {"7e-46 x", Kind::real, Taken::flushed, "7e-46", "x"},
    {"0." + std::string(60, '0') + "1", Kind::real, Taken::flushed, "0." + std::string(41, '0'), "(end)"},
    // Words: as typed when they fit, else the word as it came, its first 43 bytes at most.
    {"Smith", Kind::word, Taken::as_typed, "", "(end)"},
    {"Verylonglastna", Kind::word, Taken::as_typed, "", "(end)"},
    {"Verylonglastname-Smithers", Kind::word, Taken::cut, "Verylonglastname-Smithers", "(end)"},
    {"\xC3\x98sterg\xC3\xA5rd-M\xC3\xBCller next", Kind::word, Taken::cut, "\xC3\x98sterg\xC3\xA5rd-M\xC3\xBCller",
     "next"},
    {f50 + "\nnext", Kind::word, Taken::cut, f43, "next"},
    // A character answer that a longer word begins leaves the rest for the next answer.
    {"B", Kind::character, Taken::as_typed, "", "(end)"},
    {"B\n+", Kind::character, Taken::as_typed, "", "+"},
    {"B+", Kind::character, Taken::number_ended, "B+", "+"},
    {"3.7", Kind::character, Taken::number_ended, "3.7", ".7"},
    {"\xC3\x89lan", Kind::character, Taken::number_ended, "\xC3\x89lan", "\x89lan"},
    // A zero byte ends a word where it stands, and is told as a cut.
    {std::string("Ma\0th x", 7), Kind::word, Taken::cut, std::string("Ma\0th", 5), "x"},
    {std::string("\0", 1), Kind::word, Taken::cut, std::string("\0", 1), "(end)"},
};

TEST(Taken, TellsHowEachAnswerWasTakenWhereverARefillCutsIt)
{
    for (const TakenCase& c : taken_cases) {
        SCOPED_TRACE(testing::Message() << "input \"" << c.input.substr(0, 60) << '"');
        at_every_refill(c.input, ' ', [&c](const std::string& input) {
            Answers answers(input);
            Input& reader = answers.input();
            integer whole = 0;
            real number = 0;
            char field[15];
            char character = 0;
            Read read = c.kind == Kind::integer ? reader.read(whole)
                        : c.kind == Kind::real  ? reader.read(number)
                        : c.kind == Kind::word  ? reader.read(field, sizeof field)
                                                : reader.read(character);
            ASSERT_EQ(read, Read::answered);
            EXPECT_STREQ(name_of(reader.taken()), name_of(c.taken));
            if (c.taken != Taken::as_typed) {
                AnswerText answer = reader.taken_answer();
                EXPECT_EQ(std::string(answer.bytes, answer.size), c.answer);
                EXPECT_EQ(answer.line, 1u);
            }
            // Looking at the rest of the answer takes none of it.
            EXPECT_EQ(answers.next_word(), c.next);
        });
    }
}

// An answer after an earlier one lies in the buffer already: read where it lies, after a line feed
// alone or after other blanks, it is told the same.
TEST(Taken, TellsTheSameOfAnAnswerAfterAnEarlierOne)
{
    struct Separator {
        const char* blanks;
        std::size_t line;  // the line the answer then begins on
    };
    const Separator separators[] = {{"\n", 2}, {" ", 1}, {"\t\r\n", 2}, {"\n\n", 3}};
    for (const TakenCase& c : taken_cases) {
        for (const Separator& separator : separators) {
            SCOPED_TRACE(testing::Message() << "input \"" << c.input.substr(0, 60) << "\" after \"0"
                                            << separator.blanks << '"');
            Answers answers("0" + std::string(separator.blanks) + c.input);
            Input& reader = answers.input();
            integer whole = 0;
            ASSERT_EQ(reader.read(whole), Read::answered);
            real number = 0;
            char field[15];
            char character = 0;
            Read read = c.kind == Kind::integer ? reader.read(whole)
                        : c.kind == Kind::real  ? reader.read(number)
                        : c.kind == Kind::word  ? reader.read(field, sizeof field)
                                                : reader.read(character);
            ASSERT_EQ(read, Read::answered);
            EXPECT_STREQ(name_of(reader.taken()), name_of(c.taken));
            EXPECT_EQ(reader.answer_line(), separator.line);
            if (c.taken != Taken::as_typed) {
                AnswerText answer = reader.taken_answer();
                EXPECT_EQ(std::string(answer.bytes, answer.size), c.answer);
                EXPECT_EQ(answer.line, separator.line);
            }
            EXPECT_EQ(answers.next_word(), c.next);
        }
    }
}

TEST(Taken, KnowsWhatTheFieldOfACutWordKept)
{
    Answers answers("\xC3\x98sterg\xC3\xA5rd-M\xC3\xBCller " + std::string(130, 'M'));
    char small[15];
    char large[128];
    ASSERT_EQ(answers.input().read(small, sizeof small), Read::answered);
    EXPECT_EQ(answers.input().kept_size(), 13u);  // the "ü" cut in two goes
    ASSERT_EQ(answers.input().read(large, sizeof large), Read::answered);
    EXPECT_EQ(answers.input().kept_size(), 127u);
    AnswerText word = answers.input().taken_answer();
    EXPECT_EQ(std::string(word.bytes, word.size), std::string(43, 'M'));
}

// Each answer's line is the line of input it began on, counted over blank lines and refills alike.
TEST(Taken, TellsTheLineOfTheLastAnswer)
{
    std::string input = "5\n\n  word\r\n";
    input += std::string(buffer_size, '\n');
    input += "x 1e39";
    Answers answers(input);
    Input& reader = answers.input();
    EXPECT_EQ(reader.answer_line(), 0u);
    integer whole = 0;
    real number = 0;
    char character = 0;
    ASSERT_EQ(reader.read(whole), Read::answered);
    EXPECT_EQ(reader.answer_line(), 1u);
    EXPECT_EQ(answers.next_word(), "word");
    EXPECT_EQ(reader.answer_line(), 3u);
    ASSERT_EQ(reader.read(character), Read::answered);
    EXPECT_EQ(reader.answer_line(), 3u + buffer_size + 1);
    ASSERT_EQ(reader.read(number), Read::answered);
    EXPECT_EQ(reader.answer_line(), 3u + buffer_size + 1);
    EXPECT_EQ(reader.taken_answer().line, 3u + buffer_size + 1);
}

// A number's text is looked at once, for its one note; an answer taken as typed has none.
TEST(Taken, HandsANumbersTextOnce)
{
    Answers answers("7 8O");
    integer value = 0;
    char character = 0;
    ASSERT_EQ(answers.input().read(value), Read::answered);
    EXPECT_EQ(answers.input().taken_answer().line, 0u);
    ASSERT_EQ(answers.input().read(value), Read::answered);
    AnswerText first = answers.input().taken_answer();
    EXPECT_EQ(std::string(first.bytes, first.size), "8O");
    AnswerText again = answers.input().taken_answer();
    EXPECT_EQ(again.line, 0u);
    EXPECT_EQ(again.size, 0u);
    ASSERT_EQ(answers.input().read(character), Read::answered);
    EXPECT_EQ(character, 'O');
}

}  // namespace
