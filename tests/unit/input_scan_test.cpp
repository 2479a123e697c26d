// Reading answers straight from the input buffer. Reals: a short decimal (at most 7 significant digits, a
// power of ten up to 10^10) is converted by one single-precision multiplication or division, anything else
// by the library's conversion, in place or through the bounded side buffer, and each must give the
// correctly rounded value. Every kind of answer: the same, wherever a refill of the buffer cuts it.

#include "input.h"

#include <charconv>  // std::from_chars
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "answers.h"

namespace {

// The same bits: a negative zero is not a zero.
bool same(real a, real b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every bit of `value`, as a hexadecimal floating-point text.
std::string exactly(real value)
{
    char text[32];
    return {text, std::to_chars(text, text + sizeof text, value, std::chars_format::hex).ptr};
}

struct RealCase {
    std::string input;
    real value;
};

// 2^-150, half the smallest subnormal value, written out exactly: 105 characters.
const std::string half_of_smallest_subnormal =
    "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015625e-46";
// The halfway point between 1 and the next single-precision value, written out exactly.
const std::string halfway_above_one = "1.000000059604644775390625";
// Zeros that make the halfway point above one 119 characters long.
const std::string zeros_to_119(119 - halfway_above_one.size(), '0');

const RealCase real_cases[] = {
    // Seven significant digits are exact; from eight on the digits themselves may round.
    {"9999999", 9999999.0f},
    {"99999999", 1e8f},
    {"1234567", 1234567.0f},
    {"12345678", 12345678.0f},
    {"16777216", 16777216.0f},
    {"16777217", 16777216.0f},  // halfway between 2^24 and 2^24 + 2: to the even one, below
    {"16777219", 16777220.0f},  // halfway between 2^24 + 2 and 2^24 + 4: to the even one, above
    {"9.999999", 9.999999f},
    {"9.9999999", 9.9999999f},
    {"0.1234567", 0.1234567f},
    {"0.12345678", 0.12345678f},
    {"1677721.7", 1677721.75f},  // 16777217 rounded first and then divided would give 1677721.625
    // Past 19 digits the digits no longer fit a 64-bit whole number: 2^64 + 1 is not 1.
    {"18446744073709551617", 1.8446744e19f},
    // Leading zeros are not significant; trailing zeros are, until moved into the exponent.
    {"0000001.5", 1.5f},
    {"0.0000001", 1e-7f},
    {"0.00000001234567", 1.234567e-8f},
    {"10000000", 1e7f},
    {"123456700000", 1.234567e11f},
    {"0.50000000000", 0.5f},
    {"1200000000000e-2", 1.2e10f},
    {"12345670e-17", 1.234567e-10f},
    // Powers of ten up to 10^10 are exact in single precision, 10^11 is not.
    {"1e10", 1e10f},
    {"1e11", 1e11f},
    {"9999999e10", 9.999999e16f},
    {"9999999e11", 9.999999e17f},
    {"1e-10", 1e-10f},
    {"1e-11", 1e-11f},
    {"1234567e-10", 1.234567e-4f},
    {"1234567e-11", 1.234567e-5f},
    {"0.1e-9", 1e-10f},
    {"0.1e-10", 1e-11f},
    {"8388607e-10", 8.388607e-4f},
    {"8388609e10", 8.388609e16f},
    // Exactly halfway between two neighbours after one multiplication: 3355445 * 10 = 2^25 + 18, between
    // 2^25 + 16 and 2^25 + 20, goes to the even 2^25 + 16; 3355447 * 10 = 2^25 + 38 to the even 2^25 + 40.
    {"3355445e1", 33554448.0f},
    {"33554450", 33554448.0f},
    {"335544.5e2", 33554448.0f},
    {"3355447e1", 33554472.0f},
    {"33554449", 33554448.0f},
    {"33554451", 33554452.0f},
    // The smallest normal value and the largest subnormal one below it.
    {"1.17549435e-38", 0x1p-126f},
    {"1.1754944e-38", 0x1p-126f},
    {"1.1754942e-38", 0x1.fffffcp-127f},
    // The smallest subnormal value, and the halfway point below it, which goes to zero.
    {"1.4e-45", 0x1p-149f},
    {"1e-45", 0x1p-149f},
    {"7.1e-46", 0x1p-149f},
    {"7e-46", 0.0f},
    {half_of_smallest_subnormal, 0.0f},
    {"-" + half_of_smallest_subnormal, -0.0f},
    {"7.006492321624085354618647916449580656401309709382578858785341419448955413429303007433190941810607910156251e-46",
     0x1p-149f},
    {"2.1e-45", 0x1p-149f},
    {"2.2e-45", 0x1p-148f},
    // The largest value, and the first decimals beyond it, held there.
    {"3.4028235e38", 0x1.fffffep127f},
    {"3.40282356e38", 0x1.fffffep127f},
    {"3.4028236e38", 0x1.fffffep127f},
    {"-1e39", -0x1.fffffep127f},
    // Zeros, whatever their exponent, keep their sign.
    {"0", 0.0f},
    {"-0", -0.0f},
    {"-0.000e10", -0.0f},
    {"0e999", 0.0f},
    {"-0e-999", -0.0f},
    // Signs and the shapes of the pattern.
    {"+1234567e-10", 1.234567e-4f},
    {"-1234567e-10", -1.234567e-4f},
    {"-7.5", -7.5f},
    {".5", 0.5f},
    {"5.", 5.0f},
    {"76.1", 76.1f},
    {"2.5E+1", 25.0f},
    // A tie is broken by the last digit of a long answer: in place at 120 characters, through the side
    // buffer at 121.
    {halfway_above_one + zeros_to_119 + "1", 1.00000012f},
    {halfway_above_one + zeros_to_119 + "01", 1.00000012f},
    {halfway_above_one + zeros_to_119 + "0", 1.0f},
    {halfway_above_one + zeros_to_119 + "00", 1.0f},
};

TEST(ReadReal, RoundsEachDecimalCorrectly)
{
    for (const RealCase& c : real_cases) {
        SCOPED_TRACE(testing::Message() << "input \"" << c.input.substr(0, 60) << '"');
        Answers answers(c.input + " next");
        real value = 1234.5f;
        ASSERT_EQ(answers.input().read_real(value), Read::answered);
        EXPECT_TRUE(same(value, c.value)) << exactly(value) << " instead of " << exactly(c.value);
        EXPECT_EQ(answers.next_word(), "next");
    }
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
std::string short_decimal(std::mt19937& random)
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
        decimals.push_back(short_decimal(random));
        bytes += decimals.back();
        bytes += separators[random() % std::size(separators)];
    }
    Answers answers(bytes);
    int wrong = 0;
    for (const std::string& decimal : decimals) {
        real value = 1234.5f;
        ASSERT_EQ(answers.input().read_real(value), Read::answered) << decimal;
        real expected = converted(decimal);
        if (!same(value, expected) && ++wrong <= 10)
            ADD_FAILURE() << decimal << " gives " << exactly(value) << " instead of " << exactly(expected);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(answers.next_word(), "(end)");
}

// The reader's buffer: an answer placed across its end is read in two loads.
constexpr std::size_t buffer_size = 64 * 1024;

// Real answers, each also with a character that ends it or breaks it, as they may be cut by a refill.
struct SplitCase {
    std::string input;
    Read read;
    real value;        // untouched where the read fails
    const char* next;  // what the following word read takes
};

constexpr real untouched_real = 1234.5f;

const SplitCase split_cases[] = {
    {"76.1 x", Read::answered, 76.1f, "x"},
    {"-1234567e-10 x", Read::answered, -1.234567e-4f, "x"},
    {"16777217 x", Read::answered, 16777216.0f, "x"},
    {"3.40282347e38 x", Read::answered, 0x1.fffffep127f, "x"},
    {"1e39 x", Read::answered, 0x1.fffffep127f, "x"},
    {"1.4e-45 x", Read::answered, 0x1p-149f, "x"},
    {"7e-46 x", Read::answered, 0.0f, "x"},
    {"5.x", Read::answered, 5.0f, "x"},
    {"1e+x", Read::malformed, untouched_real, "x"},
    {"-.e5", Read::malformed, untouched_real, "e5"},
};

TEST(ReadReal, GivesTheSameWhereverARefillCutsTheAnswer)
{
    for (const SplitCase& c : split_cases) {
        // From the answer wholly in the first load to the answer wholly in the second.
        for (std::size_t before = 0; before <= c.input.size(); ++before) {
            SCOPED_TRACE(testing::Message() << "input \"" << c.input << "\" cut after " << before);
            Answers answers(std::string(buffer_size - before, ' ') + c.input);
            real value = untouched_real;
            EXPECT_EQ(answers.input().read_real(value), c.read);
            EXPECT_TRUE(same(value, c.value)) << exactly(value) << " instead of " << exactly(c.value);
            EXPECT_EQ(answers.next_word(), c.next);
        }
    }
}

TEST(ReadInteger, GivesTheSameWhereverARefillCutsTheAnswer)
{
    struct {
        const char* input;
        integer value;
        const char* next;
    } const cases[] = {{"12345 x", 12345, "x"}, {"-0x7fFf x", -32767, "x"}, {"0777x", 511, "x"},
                       {"4294967301 x", 5, "x"}, {"08", 0, "8"}};
    for (const auto& c : cases) {
        std::string_view input = c.input;
        for (std::size_t before = 0; before <= input.size(); ++before) {
            SCOPED_TRACE(testing::Message() << "input \"" << input << "\" cut after " << before);
            Answers answers(std::string(buffer_size - before, '\n') + c.input);
            integer value = 0;
            EXPECT_EQ(answers.input().read_integer(value), Read::answered);
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(answers.next_word(), c.next);
        }
    }
}

TEST(ReadWord, KeepsWhatFitsWhereverARefillCutsTheAnswer)
{
    const std::string word = "Wolfeschlegelsteinhausen";
    for (std::size_t before = 0; before <= word.size() + 1; ++before) {
        SCOPED_TRACE(testing::Message() << "cut after " << before);
        Answers answers(std::string(buffer_size - before, '\t') + word + " next");
        char field[15] = "old";
        EXPECT_EQ(answers.input().read_word(field, sizeof field), Read::answered);
        EXPECT_STREQ(field, "Wolfeschlegels");
        EXPECT_EQ(answers.next_word(), "next");
    }
}

TEST(DiscardLine, FindsTheLineFeedWhereverARefillCutsTheLine)
{
    for (std::size_t before = 0; before <= 6; ++before) {
        SCOPED_TRACE(testing::Message() << "cut after " << before);
        Answers answers(std::string(buffer_size - before, 'x') + "abc\nnext");
        EXPECT_TRUE(answers.input().discard_line());
        EXPECT_EQ(answers.next_word(), "next");
    }
}

}  // namespace
