// Converting decimal text to single precision, on plain strings: the one scan of a decimal and its
// conversion, by one rounding where that is exact and through the digits kept otherwise, which must give
// the correctly rounded value whether the text is held whole or cut into pieces anywhere, as the reader
// takes an answer longer than its buffer.

#include "decimal.h"

#include <cfloat>
#include <charconv>  // std::to_chars
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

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

// What Decimal makes of `text` given in two pieces, cut after `cut` bytes (at least one, as a piece of an
// answer is), each followed by a zero byte as the reader's end mark follows what it holds: where it stops
// (the size of the text when it takes it all), whether it is then a number, and its value.
struct Scanned {
    std::size_t stop;
    bool complete;
    real value;
    bool out_of_range;
};

Scanned scan(std::string_view text, std::size_t cut)
{
    const std::string first(text.substr(0, cut)), second(text.substr(cut));
    Decimal decimal;
    KeptDigits kept;
    std::size_t stop = static_cast<std::size_t>(decimal.parse(first.c_str()) - first.c_str());
    if (stop == first.size()) {
        decimal.end_piece(kept);
        stop += static_cast<std::size_t>(decimal.parse_on(second.c_str()) - second.c_str());
    }
    Scanned scanned{stop, decimal.complete(), 0, false};
    if (scanned.complete)
        scanned.value = decimal.convert(scanned.out_of_range);
    return scanned;
}

// What Decimal makes of `text` held whole.
Scanned scan(const std::string& text)
{
    return scan(text, text.size());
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
    // Past the 120 digits kept, one that is not zero breaks the tie, whatever zeros follow it.
    {halfway_above_one + zeros_to_119 + "0010", 1.00000012f},
    {halfway_above_one + zeros_to_119 + "0000", 1.0f},
};

// Each decimal is correctly rounded, however the scan is given its text, and by the conversion of the
// text held whole.
TEST(Decimal, RoundsEachDecimalCorrectlyInAnyPieces)
{
    for (const RealCase& c : real_cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << c.input.substr(0, 60) << '"');
        for (std::size_t cut = 1; cut <= c.input.size(); ++cut) {
            Scanned scanned = scan(c.input, cut);
            ASSERT_EQ(scanned.stop, c.input.size()) << "cut after " << cut;
            ASSERT_TRUE(scanned.complete) << "cut after " << cut;
            EXPECT_TRUE(same(scanned.value, c.value))
                << exactly(scanned.value) << " instead of " << exactly(c.value) << ", cut after " << cut;
        }
        for (const std::string& held : {c.input, c.input + " "}) {
            Scanned scanned = scan(held);
            EXPECT_EQ(scanned.stop, c.input.size());
            ASSERT_TRUE(scanned.complete);
            EXPECT_TRUE(same(scanned.value, c.value)) << exactly(scanned.value) << " instead of " << exactly(c.value);
        }
    }
}

// Where the number ends: the first character that cannot go on with it stays, and a text that is no
// number (no digit, or an e with no digit after it) is told.
TEST(Decimal, StopsAtTheFirstCharacterThatDoesNotFit)
{
    constexpr std::size_t all = std::string_view::npos;
    struct Case {
        std::string_view text;
        std::size_t stop;  // all: the whole text is taken and the number may go on
        bool complete;
        real value;
    };
    const Case cases[] = {
        {"92.5", all, true, 92.5f},         {"-99", all, true, -99.0f},       {"+3", all, true, 3.0f},
        {".5", all, true, 0.5f},            {"5.", all, true, 5.0f},          {"5.x", 2, true, 5.0f},
        {"1e2", all, true, 100.0f},         {"2.5E-1", all, true, 0.25f},     {"1,5", 1, true, 1.0f},
        {"7abc", 1, true, 7.0f},            {"0x10", 1, true, 0.0f},          {"1.2.3", 3, true, 1.2f},
        {"1e5e", 3, true, 1e5f},            {"1e+5-", 4, true, 1e5f},         {"-0", all, true, -0.0f},
        {".", all, false, 0},               {". 5", 1, false, 0},             {"..", 1, false, 0},
        {"-..", 2, false, 0},               {"-", all, false, 0},             {"+-5", 1, false, 0},
        {"-.e5", 2, false, 0},              {"e5", 0, false, 0},              {"1e", all, false, 0},
        {"1e+", all, false, 0},             {"1ex", 2, false, 0},             {"1e-x", 3, false, 0},
        {"1e+-5", 3, false, 0},             {"inf", 0, false, 0},             {"", all, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << c.text << '"');
        std::size_t stop = c.stop == all ? c.text.size() : c.stop;
        for (std::size_t cut = 1; cut <= c.text.size(); ++cut) {
            Scanned scanned = scan(c.text, cut);
            EXPECT_EQ(scanned.stop, stop) << "cut after " << cut;
            EXPECT_EQ(scanned.complete, c.complete) << "cut after " << cut;
            if (c.complete) {
                EXPECT_TRUE(same(scanned.value, c.value)) << exactly(scanned.value) << ", cut after " << cut;
            }
        }
        Scanned whole = scan(std::string(c.text));
        EXPECT_EQ(whole.stop, stop);
        EXPECT_EQ(whole.complete, c.complete);
        if (c.complete) {
            EXPECT_TRUE(same(whole.value, c.value)) << exactly(whole.value);
        }
    }
}

// The conversion of a decimal held whole: one rounding where that is exact (at most 7 significant digits,
// trailing zeros moved into the exponent, a power of ten up to 10^10), the library for every other, and
// the range held in either direction.
TEST(Decimal, ConvertsTheExactCaseAndEveryOther)
{
    struct Case {
        std::string_view text;
        std::size_t size;
        bool complete;
        real value;
        bool out_of_range;
    };
    const Case cases[] = {
        {"85 ", 2, true, 85.0f, false},
        {"-7.5\n", 4, true, -7.5f, false},
        {"+.5x", 3, true, 0.5f, false},
        {"5.,", 2, true, 5.0f, false},
        {"1234567 ", 7, true, 1234567.0f, false},
        {"12345670000 ", 11, true, 1.234567e10f, false},  // trailing zeros go into the exponent
        {"10000000000 ", 11, true, 1e10f, false},          // 10^10, the largest power of ten held exactly
        {"100000000000 ", 12, true, 1e11f, false},         // 10^11 is not: the library converts it
        {"30000000000000 ", 14, true, 3e13f, false},
        {"0.000000000000000000 ", 20, true, 0.0f, false},
        {"85", 2, true, 85.0f, false},
        {"12.", 3, true, 12.0f, false},
        {"1e5 ", 3, true, 1e5f, false},
        {"2.5E1 ", 5, true, 25.0f, false},
        {"12345678 ", 8, true, 12345678.0f, false},  // eight significant digits
        {"0.12345678 ", 10, true, 0.12345678f, false},
        {"12345670000000000000 ", 20, true, 1.234567e19f, false},  // twenty digits
        {"1e39", 4, true, FLT_MAX, true},
        {"-1e39", 5, true, -FLT_MAX, true},
        {"1e99999999999999999999", 22, true, FLT_MAX, true},
        {"1e-50", 5, true, 0.0f, true},
        {"-1e-50", 6, true, -0.0f, true},
        {"1e-99999999999999999999", 23, true, 0.0f, true},
        {"0e-99999999999999999999", 23, true, 0.0f, false},
        {"1e ", 2, false, 0, false},
        {"- ", 1, false, 0, false},
        {". ", 1, false, 0, false},
        {".\n3", 1, false, 0, false},
        {"x ", 0, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << c.text << '"');
        Scanned decimal = scan(std::string(c.text));
        EXPECT_EQ(decimal.stop, c.size);
        EXPECT_EQ(decimal.complete, c.complete);
        EXPECT_EQ(decimal.out_of_range, c.out_of_range);
        if (c.complete) {
            EXPECT_TRUE(same(decimal.value, c.value)) << exactly(decimal.value);
            // The general conversion, which takes what the exact case does not, gives the same for every text.
            const std::string text(c.text);  // the digits are looked at again where they lie
            Decimal whole;
            whole.parse(text.c_str());
            bool out_of_range = false;
            real general = Decimal::convert_in_general(whole, out_of_range);
            EXPECT_TRUE(same(general, c.value)) << exactly(general);
            EXPECT_EQ(out_of_range, c.out_of_range);
        }
    }
}

}  // namespace

// The exponent of a long number: the position of its digits and the written exponent combined exactly,
// however many digits come before the e and however many the exponent itself has.
namespace {

TEST(CombinedExponent, IsExactForAnyLengthOfDigits)
{
    struct Row {
        std::int64_t position;
        std::int64_t written;
        std::int64_t combined;
        const char* number;
    };
    constexpr std::int64_t ten_billion = 10'000'000'000;
    const Row rows[] = {
        // 120 digits kept, the 1 and 119 zeros, so the other zeros each move the position up by one.
        {ten_billion - 119, -ten_billion, -119, "1, then 10^10 zeros, e-10000000000 (10 GB): exactly 1"},
        {-10'000, 10'001, 1, "0., 9,999 zeros, 1e10001 (10 KB): exactly 10"},
        {-10'000, -10'001, -20'001, "0., 9,999 zeros, 1e-10001"},
        {0, exponent_bound(0), decisive_exponent, "1e and an exponent of a thousand digits"},
        {0, -exponent_bound(0), -decisive_exponent, "1e- and an exponent of a thousand digits"},
        // At both bounds (2^61 digits), the sum still lies decisively out of range on the side of the exponent.
        {max_position, -exponent_bound(max_position), -decisive_exponent, "held position, exponent below it"},
        {-max_position, exponent_bound(-max_position), decisive_exponent, "held position, exponent above it"},
        {max_position, exponent_bound(max_position), 2 * max_position + decisive_exponent, "both at the top"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(combined_exponent(row.position, row.written), row.combined) << row.number;
}

real scanned(const std::string& text, std::size_t cut)
{
    Scanned scanned = scan(text, cut);
    EXPECT_EQ(scanned.stop, text.size());
    EXPECT_TRUE(scanned.complete);
    return scanned.value;
}

// An exponent held at its bound gives what its true value gives: the decision whether the number is in
// range does not depend on how far beyond the bound it is.
TEST(Decimal, CombinesLongDigitsWithLongExponents)
{
    const std::string many_nines(40, '9');
    struct Case {
        std::string text;
        real value;
    };
    const Case cases[] = {
        {"0." + std::string(9'999, '0') + "1e10001", 10.0f},
        {"0." + std::string(9'999, '0') + "25e10001", 25.0f},
        {"1" + std::string(9'999, '0') + "e-9999", 1.0f},
        {"-1" + std::string(9'999, '0') + "e-10000", -0.1f},
        {"1e-" + std::string(1'000, '0') + "1", 0.1f},  // leading zeros of an exponent count for nothing
        {"0." + std::string(500, '0') + "1e" + many_nines, FLT_MAX},
        {"0." + std::string(500, '0') + "1e-" + many_nines, 0.0f},
        {"1" + std::string(500, '0') + "e-" + many_nines, 0.0f},
        {"-1" + std::string(500, '0') + "e" + many_nines, -FLT_MAX},
        {"1e" + std::to_string(decisive_exponent), FLT_MAX},
        {"1e-" + std::to_string(decisive_exponent), 0.0f},
        {"0." + std::string(1'000, '0') + "1e1040", FLT_MAX},
        {"0." + std::string(1'000, '0') + "1e1039", 1e38f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "text \"" << c.text.substr(0, 40) << "...\" of " << c.text.size());
        for (std::size_t cut : {std::size_t{1}, std::size_t{2}, c.text.size() / 2, c.text.size() - 3, c.text.size()})
            EXPECT_TRUE(same(scanned(c.text, cut), c.value)) << scanned(c.text, cut) << ", cut after " << cut;
    }
}

}  // namespace
