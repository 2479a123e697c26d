// The exponent of a long number: the position of its digits and the written exponent combined exactly,
// however many digits come before the e and however many the exponent itself has.

#include "decimal.h"

#include <cfloat>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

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

// The same bits: a negative zero is not a zero.
bool same(real a, real b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

real scanned(const std::string& text, std::size_t cut)
{
    DecimalScan decimal;
    const char* end = text.data() + text.size();
    const char* at = decimal.take(text.data(), text.data() + cut);
    if (at == text.data() + cut)
        at = decimal.take(at, end);
    EXPECT_EQ(at, end);
    EXPECT_TRUE(decimal.complete());
    return decimal.value();
}

// An exponent held at its bound gives what its true value gives: the decision whether the number is in
// range does not depend on how far beyond the bound it is.
TEST(DecimalScan, CombinesLongDigitsWithLongExponents)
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
        for (std::size_t cut : {std::size_t{0}, std::size_t{1}, c.text.size() / 2, c.text.size() - 3, c.text.size()})
            EXPECT_TRUE(same(scanned(c.text, cut), c.value)) << scanned(c.text, cut) << ", cut after " << cut;
    }
}

}  // namespace
