#include "input.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <charconv>  // std::from_chars
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "answers.h"
#include "buffer_size.h"
#include "dialogue.h"
#include "fake_system.h"

namespace {

const char* name_of(Read read)
{
    switch (read) {
    case Read::answered:
        return "answered";
    case Read::malformed:
        return "malformed";
    case Read::ended:
        return "ended";
    }
    return "?";
}

constexpr integer untouched_integer = 1234;

struct IntegerCase {
    const char* input;
    Read read;
    integer value;     // untouched_integer where the read must leave the variable alone
    const char* next;  // what the following word read takes
};

const IntegerCase integer_cases[] = {
    {"85", Read::answered, 85, "(end)"},
    {"-5", Read::answered, -5, "(end)"},
    {"+5", Read::answered, 5, "(end)"},
    {"0", Read::answered, 0, "(end)"},
    {"-0", Read::answered, 0, "(end)"},
    {"010", Read::answered, 8, "(end)"},
    {"0123", Read::answered, 83, "(end)"},
    {"0777x", Read::answered, 511, "x"},
    {"12345 x", Read::answered, 12345, "x"},
    {"-0x7fFf x", Read::answered, -32767, "x"},
    {"0x1A", Read::answered, 26, "(end)"},
    {"0X1a", Read::answered, 26, "(end)"},
    {"0x10", Read::answered, 16, "(end)"},
    {"-0x10", Read::answered, -16, "(end)"},
    {"0xg", Read::malformed, untouched_integer, "g"},
    {"0x", Read::malformed, untouched_integer, "(end)"},
    // Every digit of each base, and the characters just outside each run of digits. The low 16 bits:
    // 1234567890 is 0x499602D2, so 0x02D2; octal 01234567 is 0x53977, so 0x3977; the hexadecimal digits
    // wrap to 0x89ABCDEF, so 0xCDEF.
    {"1234567890", Read::answered, 722, "(end)"},
    {"9:", Read::answered, 9, ":"},
    {"5/", Read::answered, 5, "/"},
    {"01234567", Read::answered, 14711, "(end)"},
    {"0178", Read::answered, 15, "8"},
    {"0x0123456789abcdef", Read::answered, -12817, "(end)"},
    {"0X0123456789ABCDEF", Read::answered, -12817, "(end)"},
    {"0xfg", Read::answered, 15, "g"},
    {"0xFG", Read::answered, 15, "G"},
    {"0xa`", Read::answered, 10, "`"},
    {"0xA@", Read::answered, 10, "@"},
    {"08", Read::answered, 0, "8"},
    {"09", Read::answered, 0, "9"},
    {"0a", Read::answered, 0, "a"},
    {"12abc", Read::answered, 12, "abc"},
    {"1.5", Read::answered, 1, ".5"},
    {"abc", Read::malformed, untouched_integer, "abc"},
    {"-abc", Read::malformed, untouched_integer, "abc"},
    {"+-5", Read::malformed, untouched_integer, "-5"},
    {"-", Read::malformed, untouched_integer, "(end)"},
    {"- 5", Read::malformed, untouched_integer, "5"},
    {"32767", Read::answered, 32767, "(end)"},
    {"32768", Read::answered, -32768, "(end)"},
    {"-32768", Read::answered, -32768, "(end)"},
    {"-32769", Read::answered, 32767, "(end)"},
    {"40000", Read::answered, -25536, "(end)"},
    {"65535", Read::answered, -1, "(end)"},
    {"65536", Read::answered, 0, "(end)"},
    {"65537", Read::answered, 1, "(end)"},
    {"70000", Read::answered, 4464, "(end)"},
    // 2^32 + 5 wraps to 5 in the 32-bit accumulator before the low 16 bits are kept.
    {"4294967301", Read::answered, 5, "(end)"},
    {"4294967301 x", Read::answered, 5, "x"},
    {"99999999999999999999", Read::answered, -1, "(end)"},
    {"0xFFFFFFFF1", Read::answered, -15, "(end)"},
    {" \t\n\v\f\r 42 next", Read::answered, 42, "next"},
    {"\n\n\n7\n", Read::answered, 7, "(end)"},
    {"", Read::ended, untouched_integer, "(end)"},
    {" \n\t\r\n", Read::ended, untouched_integer, "(end)"},
    {"\xa0" "5", Read::malformed, untouched_integer, "\xa0" "5"},
};

TEST(ReadInteger, FollowsBaseSignAndWrapRulesWhereverARefillCutsTheAnswer)
{
    for (const IntegerCase& c : integer_cases) {
        SCOPED_TRACE(testing::Message() << "input \"" << c.input << '"');
        at_every_refill(c.input, '\n', [&c](const std::string& input) {
            Answers answers(input);
            integer value = untouched_integer;
            EXPECT_STREQ(name_of(answers.input().read(value)), name_of(c.read));
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(answers.next_word(), c.next);
        });
    }
}

// A whole number on a line of its own after an earlier answer, which the reader takes on its short path
// where the number lies whole in the buffer, and any other there like it: each read as the general read
// reads it, with its line, and the next answer after it, wherever a refill cuts the input.
TEST(ReadInteger, OnALineOfItsOwnAfterAnotherAnswer)
{
    struct Case {
        std::string second;  // what follows "1\n"
        integer value;
        const char* next;
    };
    const Case cases[] = {
        {"7\nnext", 7, "next"},       {"1234\nnext", 1234, "next"},   {"9999\nnext", 9999, "next"},
        {"12345\nnext", 12345, "next"}, {"0\nnext", 0, "next"},       {"0123\nnext", 83, "next"},
        {"12x\nnext", 12, "x"},       {"-5\nnext", -5, "next"},       {"1234 next", 1234, "next"},
        {"5\r\nnext", 5, "next"},     {"70000\nnext", 4464, "next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "second answer \"" << c.second << '"');
        at_every_refill("1\n" + c.second, ' ', [&c](const std::string& input) {
            Answers answers(input);
            integer first = 0;
            integer second = untouched_integer;
            ASSERT_EQ(answers.input().read(first), Read::answered);
            EXPECT_EQ(first, 1);
            ASSERT_EQ(answers.input().read(second), Read::answered);
            EXPECT_EQ(second, c.value);
            EXPECT_EQ(answers.input().answer_line(), 2u);
            EXPECT_EQ(answers.next_word(), c.next);
        });
    }
}

constexpr real untouched_real = 1234.5f;

struct RealCase {
    std::string input;
    Read read;
    real value;  // untouched_real where the read must leave the variable alone
    const char* next;
};

// The halfway point between 1 and the next single-precision value, written out exactly.
const std::string halfway_above_one = "1.000000059604644775390625";

const RealCase real_cases[] = {
    {"92.5", Read::answered, 92.5f, "(end)"},
    {"-99", Read::answered, -99.0f, "(end)"},
    {"+3", Read::answered, 3.0f, "(end)"},
    {".5", Read::answered, 0.5f, "(end)"},
    {"5.", Read::answered, 5.0f, "(end)"},
    {"5.x", Read::answered, 5.0f, "x"},
    {"76.1 x", Read::answered, 76.1f, "x"},
    {"-1234567e-10 x", Read::answered, -1.234567e-4f, "x"},
    {"16777217 x", Read::answered, 16777216.0f, "x"},
    {"1e2", Read::answered, 100.0f, "(end)"},
    {"2.5E-1", Read::answered, 0.25f, "(end)"},
    {"1e+2", Read::answered, 100.0f, "(end)"},
    {"1,5", Read::answered, 1.0f, ",5"},
    {"7abc", Read::answered, 7.0f, "abc"},
    // A second point ends a number converted through its digits kept, as it ends a short one.
    {"1234567.8.9", Read::answered, 1234567.75f, ".9"},
    {"0x10", Read::answered, 0.0f, "x10"},
    {"89.99999", Read::answered, 89.9999924f, "(end)"},
    {"0.1", Read::answered, 0.1f, "(end)"},
    {"007.50", Read::answered, 7.5f, "(end)"},
    {"1234567890e-7", Read::answered, 123.456789f, "(end)"},
    {"0.5e+06", Read::answered, 500000.0f, "(end)"},
    {".", Read::malformed, untouched_real, "(end)"},
    // A point alone with more after it in the buffer is no number either (a short path once took it as 0).
    {".\n3", Read::malformed, untouched_real, "3"},
    {"-.\n3", Read::malformed, untouched_real, "3"},
    {". 5", Read::malformed, untouched_real, "5"},
    {"-", Read::malformed, untouched_real, "(end)"},
    {"-.e5", Read::malformed, untouched_real, "e5"},
    {"..", Read::malformed, untouched_real, "."},
    {"-..", Read::malformed, untouched_real, "."},
    {"+abc", Read::malformed, untouched_real, "abc"},
    {"1e", Read::malformed, untouched_real, "(end)"},
    {"1e+", Read::malformed, untouched_real, "(end)"},
    {"1ex", Read::malformed, untouched_real, "x"},
    {"1e-x", Read::malformed, untouched_real, "x"},
    {"1e+x", Read::malformed, untouched_real, "x"},
    {"inf", Read::malformed, untouched_real, "inf"},
    {"nan", Read::malformed, untouched_real, "nan"},
    {"3.40282347e38", Read::answered, FLT_MAX, "(end)"},
    {"3.4028236e38", Read::answered, FLT_MAX, "(end)"},
    {"1e39", Read::answered, FLT_MAX, "(end)"},
    {"1e39 x", Read::answered, FLT_MAX, "x"},
    {"-1e39", Read::answered, -FLT_MAX, "(end)"},
    {"1e999999999999999999", Read::answered, FLT_MAX, "(end)"},
    {"1" + std::string(500, '0'), Read::answered, FLT_MAX, "(end)"},
    {"1.17549435e-38", Read::answered, FLT_MIN, "(end)"},
    {"1e-45", Read::answered, 1.40129846e-45f, "(end)"},
    {"1.4e-45 x", Read::answered, 1.40129846e-45f, "x"},
    {"7e-46 x", Read::answered, 0.0f, "x"},
    {"1e-50", Read::answered, 0.0f, "(end)"},
    {"1e-999999999999999999", Read::answered, 0.0f, "(end)"},
    {"0." + std::string(500, '0') + "1", Read::answered, 0.0f, "(end)"},
    {"0.000" + std::string(500, '0') + "e+503", Read::answered, 0.0f, "(end)"},
    {"0." + std::string(500, '0') + "25e+501", Read::answered, 2.5f, "(end)"},
    {std::string(300, '0') + "42", Read::answered, 42.0f, "(end)"},
    // An exact tie goes to the even neighbour; any later digit that is not zero breaks the tie upwards,
    // however far behind the first digits it comes.
    {halfway_above_one, Read::answered, 1.0f, "(end)"},
    {halfway_above_one + std::string(300, '0') + "1", Read::answered, 1.00000012f, "(end)"},
    {halfway_above_one + std::string(300, '0'), Read::answered, 1.0f, "(end)"},
    {"\r\n\t 12.5 rest", Read::answered, 12.5f, "rest"},
    {"", Read::ended, untouched_real, "(end)"},
    {"\n\n", Read::ended, untouched_real, "(end)"},
};

// The same bits: a negative zero is not a zero.
bool same(real a, real b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(ReadReal, FollowsThePatternWhereverARefillCutsTheAnswer)
{
    for (const RealCase& c : real_cases) {
        SCOPED_TRACE(testing::Message() << "input \"" << c.input.substr(0, 60) << '"');
        at_every_refill(c.input, ' ', [&c](const std::string& input) {
            Answers answers(input);
            real value = untouched_real;
            EXPECT_STREQ(name_of(answers.input().read(value)), name_of(c.read));
            EXPECT_TRUE(same(value, c.value)) << value << " instead of " << c.value;
            EXPECT_EQ(answers.next_word(), c.next);
        });
    }
}

TEST(ReadReal, KeepsTheSignOfZero)
{
    Answers answers("-0 0 -1e-60");
    real value = 1;
    answers.input().read(value);
    EXPECT_TRUE(value == 0 && std::signbit(value));
    answers.input().read(value);
    EXPECT_TRUE(value == 0 && !std::signbit(value));
    answers.input().read(value);
    EXPECT_TRUE(value == 0 && std::signbit(value));
}

struct WordCase {
    std::string input;
    Read read;
    const char* word;
    const char* next;
};

const WordCase word_cases[] = {
    {"John Smith", Read::answered, "John", "Smith"},
    {"  \t\r\n\v\fJohn\n", Read::answered, "John", "(end)"},
    {"Smith", Read::answered, "Smith", "(end)"},
    {"12345678901234", Read::answered, "12345678901234", "(end)"},
    {"123456789012345", Read::answered, "12345678901234", "(end)"},
    {"Wolfeschlegelsteinhausen next", Read::answered, "Wolfeschlegels", "next"},
    {"Wolfeschlegelsteinhausen", Read::answered, "Wolfeschlegels", "(end)"},
    {std::string(100000, 'x') + " next", Read::answered, "xxxxxxxxxxxxxx", "next"},
    // A zero byte is looked for only within what the field keeps: one past it leaves the cut as it is.
    {std::string("Verylonglastname\0x", 18), Read::answered, "Verylonglastna", "(end)"},
    {"caf\xc3\xa9\xa0x", Read::answered, "caf\xc3\xa9\xa0x", "(end)"},
    // A cut inside a UTF-8 character drops the character's bytes before the cut as well.
    {"\xC3\x98sterg\xC3\xA5rd-M\xC3\xBCller next", Read::answered, "\xC3\x98sterg\xC3\xA5rd-M", "next"},
    {"abcdefghijkl\xC3\xBCx", Read::answered, "abcdefghijkl\xC3\xBC", "(end)"},
    {"abcdefghijklm\xE2\x82\xAC", Read::answered, "abcdefghijklm", "(end)"},
    {"abcdefghijklm\xF0\x9D\x84\x9E", Read::answered, "abcdefghijklm", "(end)"},
    {"abcdefghijklm\xE2x", Read::answered, "abcdefghijklm\xE2", "(end)"},
    {"a\x1c" "b", Read::answered, "a\x1c" "b", "(end)"},
    {"B+ 3", Read::answered, "B+", "3"},
    {"", Read::ended, "", "(end)"},
    {" \n \n", Read::ended, "", "(end)"},
};

// The low 16 bits of a decimal's digits accumulated as 32 bits that wrap around, as a real to compare.
real wrapped_decimal(std::string_view digits)
{
    std::uint32_t value = 0;
    for (char digit : digits)
        value = value * 10 + static_cast<std::uint32_t>(digit - '0');
    return static_cast<integer>(static_cast<std::uint16_t>(value));
}

// A number longer than the reader's buffer is taken a piece at a time, as a short one is taken whole:
// its value, how it was taken, and where the next answer begins.
TEST(ReadNumber, LongerThanTheBufferIsTakenInPieces)
{
    const std::string ones(70000, '1');
    const std::string nines(70000, '9');
    const std::string zeros(70000, '0');
    const std::size_t held = TextSource::most_held;
    const std::string word_shown(63, 'w');  // what a field of 64 bytes keeps of the word that follows
    struct Case {
        const char* label;
        std::string input;
        bool real_answer;
        Read read;
        real value;  // of an integer answer too
        Taken taken;
        const char* next;
    };
    const Case cases[] = {
        {"whole digits, then a word", ones + " x", false, Read::answered, wrapped_decimal(ones), Taken::wrapped, "x"},
        {"whole digits ending early", ones + "x", false, Read::answered, wrapped_decimal(ones), Taken::number_ended, "x"},
        {"hexadecimal to the end of input", "0x" + std::string(70000, 'f'), false, Read::answered, -1, Taken::wrapped,
         "(end)"},
        {"held digits to the end of input", nines, true, Read::answered, FLT_MAX, Taken::held, "(end)"},
        {"a fraction too small", "0." + zeros + "1 x", true, Read::answered, 0, Taken::flushed, "x"},
        {"a fraction within range", "2." + zeros + " x", true, Read::answered, 2.0f, Taken::as_typed, "x"},
        {"a fraction across three pieces", "0." + std::string(140000, '3') + " x", true, Read::answered, 1.0f / 3.0f,
         Taken::as_typed, "x"},
        {"held digits ending early", std::string(70000, '5') + ".5x", true, Read::answered, FLT_MAX,
         Taken::number_ended, "x"},
        {"an e with no digit", ones + "e", true, Read::malformed, 0, Taken::as_typed, "(end)"},
        {"a word's rest past two buffers", std::string(140000, 'w') + " 7", true, Read::malformed, 0, Taken::as_typed,
         word_shown.c_str()},
        {"a word's rest to the end of input", std::string(140000, 'w'), true, Read::malformed, 0, Taken::as_typed,
         word_shown.c_str()},
        {"as long as the buffer holds whole", std::string(held, '0') + " 7", true, Read::answered, 0,
         Taken::as_typed, "7"},
        {"a grade of 200,000 digits, one answer", std::string(200000, '5') + "\n7", true, Read::answered, FLT_MAX,
         Taken::held, "7"},
        {"a whole number of 200,000 digits, one answer", std::string(200000, '1') + "\n7", false, Read::answered,
         wrapped_decimal(std::string(200000, '1')), Taken::wrapped, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Answers answers(c.input);
        real number = untouched_real;
        integer whole = untouched_integer;
        Read read = c.real_answer ? answers.input().read(number) : answers.input().read(whole);
        EXPECT_STREQ(name_of(read), name_of(c.read));
        if (c.read == Read::answered) {
            EXPECT_EQ(c.real_answer ? number : static_cast<real>(whole), c.value);
            EXPECT_EQ(answers.input().taken(), c.taken);
        }
        EXPECT_EQ(answers.next_word(), c.next);
    }
}

// A number that has ended takes nothing of what comes after it, though digits follow its end: the scan
// goes on with a further piece only where the number ran to the end of what was held, whether the
// number is short, cut by a refill anywhere, or taken in pieces, ending inside a later one.
TEST(ReadNumber, TakesNothingAfterItsNumberHasEnded)
{
    const std::string ones(70000, '1');
    struct Case {
        std::string input;
        bool real_answer;
        Read read;
        real value;  // of an integer answer too
        Taken taken;
        const char* next;
    };
    const Case cases[] = {
        {"2.5x75", true, Read::answered, 2.5f, Taken::number_ended, "x75"},
        {"12x345", true, Read::answered, 12.0f, Taken::number_ended, "x345"},
        {"1e5x345", true, Read::answered, 1e5f, Taken::number_ended, "x345"},
        {"2.5.75", true, Read::answered, 2.5f, Taken::number_ended, ".75"},
        {"1ex345", true, Read::malformed, 0, Taken::as_typed, "x345"},
        {"12x345", false, Read::answered, 12.0f, Taken::number_ended, "x345"},
        {"0x1Fg2", false, Read::answered, 31.0f, Taken::number_ended, "g2"},
        {ones + "x5555", false, Read::answered, wrapped_decimal(ones), Taken::number_ended, "x5555"},
        {ones + ".5x5555", true, Read::answered, FLT_MAX, Taken::number_ended, "x5555"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "input \"" << c.input.substr(0, 40) << '"');
        auto check = [&c](const std::string& input) {
            Answers answers(input);
            real number = untouched_real;
            integer whole = untouched_integer;
            Read read = c.real_answer ? answers.input().read(number) : answers.input().read(whole);
            EXPECT_STREQ(name_of(read), name_of(c.read));
            if (c.read == Read::answered) {
                EXPECT_EQ(c.real_answer ? number : static_cast<real>(whole), c.value);
                EXPECT_EQ(answers.input().taken(), c.taken);
            }
            EXPECT_EQ(answers.next_word(), c.next);
        };
        // A long number's pieces are cut where the buffer fills; a short one is cut by a refill anywhere.
        if (c.input.size() > TextSource::most_held)
            check(c.input);
        else
            at_every_refill(c.input, ' ', check);
    }
}

// A number whose first most_held bytes come in one read, the buffer then as full as a refill allows, is
// taken whole, and so is one that comes a byte at a time at first: the pieces after the first go on with it.
TEST(ReadNumber, WhoseFirstPieceFillsTheBufferIsTakenWhole)
{
    const std::size_t held = TextSource::most_held;
    const std::string blanks(buffer_size - held, ' ');  // taken with the first read, before the number
    struct Case {
        const char* label;
        std::string number;
        bool real_answer;
        real value;
        Taken taken;
    };
    const Case cases[] = {
        {"a real", "1" + std::string(held + 10, '0') + "e-" + std::to_string(held + 10), true, 1.0f, Taken::as_typed},
        {"a real's fraction", "0." + std::string(held + 10, '0') + "25e" + std::to_string(held + 11), true, 2.5f,
         Taken::as_typed},
        {"a whole number", std::string(held + 10, '0') + "12", false, 10.0f, Taken::other_base},
    };
    for (const Case& c : cases) {
        for (bool byte_first : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.label << (byte_first ? ", its first byte alone" : ""));
            Answers answers(blanks + c.number + "x next");
            if (byte_first)
                fake::inject({fake::Call::read_input, 1, fake::one_byte});
            real number = untouched_real;
            integer whole = untouched_integer;
            Read read = c.real_answer ? answers.input().read(number) : answers.input().read(whole);
            ASSERT_EQ(read, Read::answered);
            EXPECT_EQ(c.real_answer ? number : static_cast<real>(whole), c.value);
            EXPECT_EQ(answers.input().taken(), Taken::number_ended);
            AnswerText answer = answers.input().taken_answer();
            EXPECT_EQ(std::string(answer.bytes, answer.size), c.number.substr(0, AnswerText::most));
            EXPECT_EQ(answers.next_word(), "x");
            EXPECT_EQ(answers.next_word(), "next");
        }
    }
}

// The rest of a word longer than the buffer is dropped as it comes, however the reads bring it: it is not
// the next answer.
TEST(ReadWord, DropsTheRestOfAWordLongerThanTheBuffer)
{
    const std::string word = "W" + std::string(200000 - 2, 'x') + "y";
    for (fake::Delivery delivery : {fake::Delivery::at_once, fake::Delivery::line_at_a_time}) {
        for (std::size_t one_byte : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
            SCOPED_TRACE(testing::Message() << "read " << one_byte << " moving one byte");
            Answers answers(word + "\nnext\n", delivery);
            if (one_byte != 0)
                fake::inject({fake::Call::read_input, one_byte, fake::one_byte});
            char field[15];
            ASSERT_EQ(answers.input().read(field, sizeof field), Read::answered);
            EXPECT_STREQ(field, word.substr(0, 14).c_str());
            EXPECT_EQ(answers.input().taken(), Taken::cut);
            AnswerText cut = answers.input().taken_answer();
            EXPECT_EQ(std::string(cut.bytes, cut.size), word.substr(0, AnswerText::most));
            EXPECT_EQ(answers.next_word(), "next");
            EXPECT_EQ(answers.next_word(), "(end)");
        }
    }
}

// A word as long as the buffer lets a read find whole, or nearly, whose end has come with it, is taken
// with no read after it: on a terminal, or a pipe whose writer waits for the next question, that read
// would wait for an answer not asked for yet.
TEST(ReadWord, ReadsNothingMoreOnceALongWordHasEnded)
{
    for (std::size_t size : {TextSource::most_held - 1, TextSource::most_held, TextSource::most_held + 1,
                             buffer_size - 1}) {
        SCOPED_TRACE(testing::Message() << "a word of " << size << " bytes");
        const std::string word(size, 'w');
        Answers answers(word + "\nnext\n", fake::Delivery::line_at_a_time);
        char field[15];
        ASSERT_EQ(answers.input().read(field, sizeof field), Read::answered);
        EXPECT_EQ(fake::calls(fake::Call::read_input), 1u);  // its line, typed whole
        EXPECT_EQ(answers.input().taken(), Taken::cut);
        AnswerText cut = answers.input().taken_answer();
        EXPECT_EQ(std::string(cut.bytes, cut.size), word.substr(0, AnswerText::most));
        EXPECT_EQ(answers.next_word(), "next");
    }
}

TEST(ReadWord, TakesOneWordAndKeepsWhatFitsWhereverARefillCutsTheAnswer)
{
    for (const WordCase& c : word_cases) {
        SCOPED_TRACE(testing::Message() << "input \"" << c.input.substr(0, 40) << '"');
        at_every_refill(c.input, '\t', [&c](const std::string& input) {
            Answers answers(input);
            // The guard follows the field in memory, so that writing past the field shows.
            struct {
                char field[15] = "old";
                char guard[8] = "guard";
            } memory;
            EXPECT_STREQ(name_of(answers.input().read(memory.field, sizeof memory.field)), name_of(c.read));
            EXPECT_STREQ(memory.field, c.word);
            EXPECT_STREQ(memory.guard, "guard");
            EXPECT_EQ(answers.next_word(), c.next);
        });
    }
}

TEST(ReadCharacter, TakesTheNextCharacterThatIsNotWhitespaceWhereverARefillCutsTheAnswers)
{
    at_every_refill("\n\tB+\nA\n\nC3\nx", ' ', [](const std::string& input) {
        Answers answers(input);
        std::string taken;
        for (char value = '?'; taken.size() < 4; taken += value)
            ASSERT_EQ(answers.input().read(value), Read::answered) << taken;
        EXPECT_EQ(taken, "B+AC");
        integer number = 0;
        EXPECT_EQ(answers.input().read(number), Read::answered);
        EXPECT_EQ(number, 3);
        // The lines passed over are counted, whichever way each character was read.
        EXPECT_EQ(answers.input().read(number), Read::malformed);
        AnswerText rejected = answers.input().consume_rejected();
        EXPECT_EQ(rejected.line, 6u);
        EXPECT_EQ(std::string(rejected.bytes, rejected.size), "x");
        char value = 'A';
        EXPECT_EQ(answers.input().read(value), Read::ended);
        EXPECT_EQ(value, 'A');
    });
}

// The library's conversion of `text`, which it takes without a plus sign, to compare with.
real converted(std::string_view text)
{
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    real value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(result.ec == std::errc() && result.ptr == text.data() + text.size()) << text;
    return value;
}

// A random decimal with few digits: an optional sign, up to 9 digits with the point anywhere among them
// (or none), leading and trailing zeros, and an exponent on either side of the powers of ten that single
// precision holds exactly.
std::string random_short_decimal(std::mt19937& random)
{
    auto below = [&random](unsigned bound) { return static_cast<unsigned>(random() % bound); };
    std::string digits(below(4) == 0 ? below(3) : 0, '0');
    for (unsigned count = 1 + below(9); count > 0; --count)
        digits += static_cast<char>('0' + below(10));
    digits += std::string(below(4) == 0 ? below(4) : 0, '0');
    std::string text = below(3) == 0 ? (below(2) == 0 ? "-" : "+") : "";
    if (below(3) != 0) {
        std::size_t point = below(static_cast<unsigned>(digits.size()) + 1);
        digits.insert(point, ".");
    }
    text += digits;
    if (below(2) == 0) {
        text += below(2) == 0 ? "e" : "E";
        int exponent = static_cast<int>(below(31)) - 15;
        text += exponent < 0 ? "-" : below(2) == 0 ? "+" : "";
        text += std::to_string(exponent < 0 ? -exponent : exponent);
    }
    return text;
}

TEST(ReadReal, GivesTheLibrarysValueForRandomShortDecimals)
{
    // Far more than one buffer's worth, so that some decimals are split by a refill.
    std::mt19937 random(20261222);
    const char* separators[] = {" ", "\n", "\t", "\r\n", "  \n"};
    std::vector<std::string> decimals;
    std::string bytes;
    for (int i = 0; i < 300000; ++i) {
        decimals.push_back(random_short_decimal(random));
        bytes += decimals.back();
        bytes += separators[random() % std::size(separators)];
    }
    Answers answers(bytes);
    int wrong = 0;
    for (const std::string& decimal : decimals) {
        real value = 1234.5f;
        ASSERT_EQ(answers.input().read(value), Read::answered) << decimal;
        real expected = converted(decimal);
        if (!same(value, expected) && ++wrong <= 10)
            ADD_FAILURE() << decimal << " gives " << value << " instead of " << expected;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(answers.next_word(), "(end)");
}

}  // namespace

// How the reader tells that it took an answer otherwise than typed, and the answer's text for the note.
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
    // A zero byte among the answer's bytes ends a number early, as any other byte that is no digit does;
    // the end mark after what the buffer holds, a zero byte too, ends it as typed ("85" above).
    {std::string("12\0x", 4), Kind::integer, Taken::number_ended, std::string("12\0x", 4), ""},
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
    {std::string("12\0x", 4), Kind::real, Taken::number_ended, std::string("12\0x", 4), ""},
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

// A word read into no room at all, by an Input used on its own, without the dialogue's hooks: the reader
// stores nothing it has no room for.
namespace {

TEST(BareInput, AWordReadIntoNoRoomIsTakenAndNothingStored)
{
    fake::start("Smith next");
    Input input;
    input.start();
    char field[2] = {'x', 'y'};
    EXPECT_EQ(input.read(field, 0), Read::answered);
    EXPECT_EQ(field[0], 'x');
    EXPECT_EQ(field[1], 'y');
    EXPECT_EQ(input.read(field, sizeof field), Read::answered);
    EXPECT_STREQ(field, "n");
}

}  // namespace
