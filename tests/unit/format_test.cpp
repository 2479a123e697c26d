#include "format.h"

#include <cfloat>
#include <gtest/gtest.h>

namespace {

struct RealCase {
    real value;
    const char* text;
};

const RealCase real_cases[] = {
    {85.5f, "85.5"},
    {90.0f, "90"},
    {24.0f / 7.0f, "3.42857"},
    {2.0f / 3.0f, "0.666667"},
    {1.0f / 3.0f, "0.333333"},
    {0.05f, "0.05"},
    {0.0001f, "0.0001"},
    {0.00009999f, "9.999e-05"},
    {0.00001f, "1e-05"},
    {123456.0f, "123456"},
    {999999.0f, "999999"},
    {999999.5f, "1e+06"},
    {1234567.0f, "1.23457e+06"},
    {1000000.0f, "1e+06"},
    {-99.0f, "-99"},
    {100000.5f, "100000"},
    {12345.25f, "12345.2"},
    {12345.75f, "12345.8"},
    {89.99999f, "90"},
    {FLT_MAX, "3.40282e+38"},
    {-FLT_MAX, "-3.40282e+38"},
    {1.40129846e-45f, "1.4013e-45"},
    {0.0f, "0"},
    {-0.0f, "0"},
    {-0.5f, "-0.5"},
    {3.42857146f, "3.42857"},
    {107.5f, "107.5"},
};

TEST(FormatReal, GeneralFormatWithSixSignificantDigits)
{
    for (const RealCase& c : real_cases) {
        char buffer[number_text_size];
        EXPECT_EQ(format_real(c.value, buffer), c.text) << "value " << c.value;
    }
}

struct IntegerCase {
    integer value;
    const char* text;
};

const IntegerCase integer_cases[] = {
    {0, "0"}, {7, "7"}, {85, "85"}, {-5, "-5"}, {32767, "32767"}, {-32768, "-32768"}, {101, "101"},
};

TEST(FormatInteger, PlainDecimal)
{
    for (const IntegerCase& c : integer_cases) {
        char buffer[number_text_size];
        EXPECT_EQ(format_integer(c.value, buffer), c.text) << "value " << c.value;
    }
}

}  // namespace
