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
        {"held digits ending early", std::string(70000, '5') + ".5x", true, Read::answered, FLT_MAX,
         Taken::number_ended, "x"},
        {"an e with no digit", ones + "e", true, Read::malformed, 0, Taken::as_typed, "(end)"},
        {"as long as the buffer holds whole", std::string(held, '0') + " 7", true, Read::answered, 0,
         Taken::as_typed, "7"},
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
        AnswerText rejected = answers.input().take_rejected();
        EXPECT_EQ(rejected.line, 6u);
        EXPECT_EQ(std::string(rejected.bytes, rejected.size), "x");
        char value = 'A';
        EXPECT_EQ(answers.input().read(value), Read::ended);
        EXPECT_EQ(value, 'A');
    });
}

TEST(DiscardLine, ConsumesThroughTheLineFeed)
{
    Answers answers("+ is left\nnext\nlast");
    EXPECT_TRUE(answers.input().discard_line());
    EXPECT_EQ(answers.next_word(), "next");
    EXPECT_TRUE(answers.input().discard_line());  // only the line feed after "next" was left
    EXPECT_FALSE(answers.input().discard_line());
    EXPECT_EQ(answers.next_word(), "(end)");
}

TEST(DiscardLine, FindsTheLineFeedWhereverARefillCutsTheLine)
{
    at_every_refill("abc\nnext", 'x', [](const std::string& input) {
        Answers answers(input);
        EXPECT_TRUE(answers.input().discard_line());
        EXPECT_EQ(answers.next_word(), "next");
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

TEST(Input, ReadsAnswersAcrossBufferRefills)
{
    // The number straddles the end of the first read, which fills the buffer.
    std::string bytes(buffer_size - 2, ' ');
    bytes += "12345 ";
    for (int i = 0; i < 30000; ++i)
        bytes += std::to_string(i % 1000) + "\n";
    Answers answers(bytes);
    integer value = 0;
    ASSERT_EQ(answers.input().read(value), Read::answered);
    EXPECT_EQ(value, 12345);
    long sum = 0;
    while (answers.input().read(value) == Read::answered)
        sum += value;
    EXPECT_EQ(sum, 30L * 499500);
}

TEST(Input, StaysEndedOnceTheEndHasBeenMet)
{
    Answers answers("7");
    integer value = 0;
    EXPECT_EQ(answers.input().read(value), Read::answered);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(answers.input().read(value), Read::ended);
    // Once ended, no read goes back to the system for more.
    std::size_t reads = fake::calls(fake::Call::read_input);
    char field[4] = "x";
    EXPECT_EQ(answers.input().read(field, sizeof field), Read::ended);
    EXPECT_STREQ(field, "");
    EXPECT_FALSE(answers.input().discard_line());
    EXPECT_EQ(fake::calls(fake::Call::read_input), reads);
}

// What the reader makes of each way a read of standard input can go wrong, at its first and its second
// read: the answers, and whether the input ends there with an error, which the reader keeps for its caller.
TEST(Input, HandlesEachFaultOfTheSystem)
{
    struct Case {
        fake::Fault fault;
        const char* words;  // the words read until the end, each followed by a blank
        int error;          // what take_error() then returns
    };
    using fake::Call;
    const Case cases[] = {
        {{Call::read_input, 1, EINTR}, "12 ab 34 ", 0},
        {{Call::read_input, 2, EINTR}, "12 ab 34 ", 0},
        {{Call::read_input, 1, fake::one_byte}, "12 ab 34 ", 0},
        {{Call::read_input, 2, fake::one_byte}, "12 ab 34 ", 0},
        {{Call::read_input, 1, EAGAIN}, "12 ab 34 ", 0},
        {{Call::input_ready, 1, fake::one_byte}, "12 ab 34 ", 0},
        {{Call::wait_for_input, 1, EINTR}, "12 ab 34 ", 0},
        {{Call::read_input, 1, EIO}, "", EIO},
        {{Call::read_input, 3, EIO}, "12 ab ", EIO},
        {{Call::read_input, 2, EBADF}, "12 ", EBADF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << fake::name_of(c.fault.call) << " " << c.fault.nth << " error "
                                        << c.fault.error);
        Answers answers("12\nab\n34\n", fake::Delivery::line_at_a_time);
        fake::inject(c.fault);
        // With EAGAIN at the wait's first call, the read has to meet EAGAIN first.
        if (c.fault.call == Call::wait_for_input)
            fake::inject({Call::read_input, 1, EAGAIN});
        std::string words;
        for (std::string word; (word = answers.next_word()) != "(end)";)
            words += word + " ";
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(answers.input().take_error(), c.error);
        EXPECT_EQ(answers.input().take_error(), 0);  // told once
        // The reader itself writes nothing: telling the error is its caller's.
        EXPECT_EQ(fake::written(os::standard_error), "");
    }
}

// The dialogue tells an error that ended a read, once, as a warning that sets the exit status.
TEST(TellReadError, WarnsOnceOfTheErrorThatEndedTheInput)
{
    Answers answers("12\n", fake::Delivery::line_at_a_time);
    fake::inject({fake::Call::read_input, 2, EIO});
    EXPECT_EQ(answers.next_word(), "12");
    EXPECT_EQ(answers.next_word(), "(end)");
    tell_read_error(answers.input());
    tell_read_error(answers.input());
    EXPECT_EQ(fake::written(os::standard_error), "tester: cannot read standard input: Input/output error\n");
    EXPECT_EQ(finish_console(), 1);
}

// A read error met while a number's answer is read to its end, after a refill, is told with the note on
// the number, and makes the status 1 (a change that dropped it went unseen by every test before).
TEST(TellReadError, AnErrorMetWhileANumberIsReadToItsEndIsTold)
{
    Answers answers("12abc");
    fake::inject({fake::Call::read_input, 1, fake::one_byte});  // "1", then "2abc", then the error
    fake::inject({fake::Call::read_input, 3, EIO});
    integer value = 0;
    ASSERT_TRUE(ask("", value));
    EXPECT_EQ(value, 12);
    EXPECT_EQ(fake::written(os::standard_error),
              "tester: cannot read standard input: Input/output error\n"
              "tester: line 1: '12abc' read as 12\n");
    EXPECT_EQ(finish_console(), 1);
}

TEST(Input, ADescriptorThatIsNotReadyIsWaitedOn)
{
    Answers answers("42\n", fake::Delivery::line_at_a_time);
    fake::inject({fake::Call::read_input, 1, EAGAIN});
    integer value = 0;
    EXPECT_EQ(answers.input().read(value), Read::answered);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(fake::calls(fake::Call::wait_for_input), 1u);
    EXPECT_EQ(answers.input().read(value), Read::ended);
    EXPECT_EQ(finish_console(), 0);
}

TEST(Input, PendingOutputIsWrittenOnlyBeforeAWait)
{
    // From a file nothing waits, so the prompt stays in the buffer; on a terminal it is out before the read.
    for (fake::Delivery delivery : {fake::Delivery::at_once, fake::Delivery::line_at_a_time}) {
        Answers answers("5\n", delivery);
        console << "\nPrompt: ";
        integer value = 0;
        EXPECT_EQ(answers.input().read(value), Read::answered);
        EXPECT_EQ(fake::written(os::standard_output),
                  delivery == fake::Delivery::at_once ? "" : "\nPrompt: ");
        EXPECT_EQ(finish_console(), 0);
        EXPECT_EQ(fake::written(os::standard_output), "\nPrompt: ");
    }
}

}  // namespace

namespace {

// An answer that is not taken, from a file: it is told on standard error with the line it began on,
// shown up to the next whitespace, at most 40 bytes, a byte outside printable ASCII and UTF-8 as \xHH.
TEST(RejectAnswer, TellsTheAnswerAndItsLineWhenNotOnATerminal)
{
    struct Case {
        std::string input;  // whole numbers read until one is malformed
        bool real;          // read as reals instead
        fake::Delivery delivery;
        const char* told;
        const char* next;   // the word after the rejected line
    };
    const std::string refill_gap(buffer_size - 2, ' ');
    std::string many_lines;
    for (int line = 1; line <= 40000; ++line)
        many_lines += "1\n";
    const Case cases[] = {
        {"12\nthree 3\nnext", false, fake::Delivery::at_once, "tester: line 2: 'three' is not a number\n", "next"},
        {"12\nthree 3\nnext", false, fake::Delivery::line_at_a_time, "tester: line 2: 'three' is not a number\n",
         "next"},
        {"\n\n\n  +-5\nnext", false, fake::Delivery::at_once, "tester: line 4: '+-5' is not a number\n", "next"},
        {"1e 80\nnext", true, fake::Delivery::at_once, "tester: line 1: '1e' is not a number\n", "next"},
        {"2.5\n-.e5x\nnext", true, fake::Delivery::at_once, "tester: line 2: '-.e5x' is not a number\n", "next"},
        {std::string(50, 'x') + "\nnext", false, fake::Delivery::at_once,
         "tester: line 1: 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' is not a number\n", "next"},
        {"caf\xC3\xA9\t\x01" "b\nnext", false, fake::Delivery::at_once, "tester: line 1: 'caf\xC3\xA9' is not a number\n",
         "next"},
        {"caf\xC3\t\x01" "b\nnext", false, fake::Delivery::at_once, "tester: line 1: 'caf\\xC3' is not a number\n",
         "next"},
        {"\x7f\\'\nnext", false, fake::Delivery::at_once, "tester: line 1: '\\x7F\\'' is not a number\n", "next"},
        // The answer's start has left the buffer with a refill by the time the read fails.
        {"\n" + refill_gap + "1e+x\nnext", true, fake::Delivery::at_once, "tester: line 2: '1e+x' is not a number\n",
         "next"},
        {refill_gap + "0x" + std::string(60, '-') + "\nnext", false, fake::Delivery::at_once,
         "tester: line 1: '0x--------------------------------------' is not a number\n", "next"},
        // Only a line feed ends a line: lines ended by carriage return and line feed count once, and a
        // lone carriage return is whitespace within its line.
        {"1\r\n2\r\n\r\nabc\r\nnext", false, fake::Delivery::at_once, "tester: line 4: 'abc' is not a number\n",
         "next"},
        {"1\r2\r\rabc\nnext", false, fake::Delivery::at_once, "tester: line 1: 'abc' is not a number\n", "next"},
        {"1\r\n2\r3\nabc\rx\nnext", false, fake::Delivery::line_at_a_time,
         "tester: line 3: 'abc' is not a number\n", "next"},
        // Lines counted over many buffer loads.
        {many_lines + "abc\nnext", false, fake::Delivery::at_once, "tester: line 40001: 'abc' is not a number\n",
         "next"},
        // The end of input right after the answer.
        {"7\nabc", false, fake::Delivery::at_once, "tester: line 2: 'abc' is not a number\n", "(end)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "input \"" << c.input.substr(0, 40) << "\"");
        Answers answers(c.input, c.delivery);
        Read read;
        do {
            real number = 0;
            integer whole = 0;
            read = c.real ? answers.input().read(number) : answers.input().read(whole);
        } while (read == Read::answered);
        ASSERT_EQ(read, Read::malformed);
        reject_answer(answers.input());
        EXPECT_EQ(fake::written(os::standard_error), c.told);
        EXPECT_EQ(answers.next_word(), c.next);
        EXPECT_EQ(finish_console(), 0);  // telling an answer is no failure
    }
}

// An answer not taken is told whole wherever a refill cuts it: one that no number can begin, and one
// whose beginning the read consumed.
TEST(RejectAnswer, AnAnswerCutByARefillIsToldWhole)
{
    for (std::string answer : {"abcdef", "1e+xyz"}) {
        at_every_refill(answer + "\nnext", ' ', [&answer](const std::string& input) {
            Answers answers(input);
            real number = 0;
            ASSERT_EQ(answers.input().read(number), Read::malformed);
            EXPECT_TRUE(reject_answer(answers.input()));
            EXPECT_EQ(fake::written(os::standard_error), "tester: line 1: '" + answer + "' is not a number\n");
            EXPECT_EQ(answers.next_word(), "next");
            EXPECT_EQ(finish_console(), 0);
        });
    }
}

TEST(RejectAnswer, WithNoNumberBegunTellsNothing)
{
    // Nothing has been read, and then an answer already told: only the line is dropped.
    Answers answers("three 3\nfour\nnext\n");
    EXPECT_TRUE(reject_answer(answers.input()));
    integer value = 0;
    ASSERT_EQ(answers.input().read(value), Read::malformed);
    EXPECT_TRUE(reject_answer(answers.input()));
    EXPECT_TRUE(reject_answer(answers.input()));
    EXPECT_EQ(answers.next_word(), "(end)");
    EXPECT_EQ(fake::written(os::standard_error), "tester: line 2: 'four' is not a number\n");
}

TEST(RejectAnswer, AReadErrorWhileTheAnswerIsToldIsToldAfterIt)
{
    Answers answers("7\nab", fake::Delivery::line_at_a_time);
    fake::inject({fake::Call::read_input, 3, EIO});  // the read after "ab", to see where the answer ends
    integer value = 0;
    ASSERT_EQ(answers.input().read(value), Read::answered);
    ASSERT_EQ(answers.input().read(value), Read::malformed);
    EXPECT_FALSE(reject_answer(answers.input()));
    EXPECT_EQ(fake::written(os::standard_error),
              "tester: line 2: 'ab' is not a number\n"
              "tester: cannot read standard input: Input/output error\n");
    EXPECT_EQ(finish_console(), 1);
}

TEST(RejectAnswer, NamesNoLineOnATerminal)
{
    Answers answers("three\nnext\n", fake::Delivery::line_at_a_time);
    fake::set_terminal(os::standard_input, true);
    integer value = 0;
    ASSERT_EQ(answers.input().read(value), Read::malformed);
    EXPECT_TRUE(reject_answer(answers.input()));
    EXPECT_EQ(answers.next_word(), "next");
    EXPECT_EQ(fake::written(os::standard_error), "tester: 'three' is not a number\n");
}

}  // namespace
