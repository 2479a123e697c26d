#include "utf8.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct CutCase {
    std::string kept;
    std::string dropped;
    std::size_t keep;
};

// "ü" is C3 BC, "€" E2 82 AC, "𝄞" F0 9D 84 9E.
const CutCase cut_cases[] = {
    // Whole characters before the cut are never touched.
    {"Smith", "ers", 5},
    {"M\xC3\xBC", "ller", 3},
    {"5\xE2\x82\xAC", "x", 4},
    {"\xF0\x9D\x84\x9E", "a", 4},
    {"", "abc", 0},
    {"abc", "", 3},
    // A two-, three- and four-byte character cut after each of its bytes but the last.
    {"\xC3\x98sterg\xC3\xA5rd-M\xC3", "\xBCller", 13},  // "Østergård-Müller" cut to 14 bytes
    {"ab\xE2", "\x82\xAC", 2},
    {"ab\xE2\x82", "\xAC", 2},
    {"ab\xF0", "\x9D\x84\x9E", 2},
    {"ab\xF0\x9D", "\x84\x9E", 2},
    {"ab\xF0\x9D\x84", "\x9E", 2},
    // The highest three-byte lead, 0xEF (U+F000 to U+FFFF, such as the full-width "！", EF BC 81).
    {"ab\xEF", "\xBC\x81", 2},
    {"ab\xEF\xBC", "\x81", 2},
    {"a\xEF", "\xBF\xBF", 1},
    // The lead's second byte limits: the lowest and highest of each range.
    {"a\xE0", "\xA0\x80", 1},
    {"a\xED", "\x9F\xBF", 1},
    {"a\xF0", "\x90\x80\x80", 1},
    {"a\xF3", "\xBF\xBF\xBF", 1},
    {"a\xF1", "\x80\x80\x80", 1},
    {"a\xF4", "\x8F\xBF\xBF", 1},
    {"a\xC2", "\x80", 1},
    {"a\xDF", "\xBF", 1},
    // Malformed sequences are kept as they are.
    {"a\xC3", "x", 2},            // a lead byte with no continuation
    {"a\xC3", "", 2},             // the word ends at the cut
    {"a\xE2\x82", "x", 3},        // a three-byte sequence broken after the cut
    {"a\xC0", "\x80", 2},         // an overlong two-byte form
    {"a\xC1", "\xBF", 2},
    {"a\xE0", "\x9F\xBF", 2},     // an overlong three-byte form
    {"a\xED", "\xA0\x80", 2},     // a surrogate
    {"a\xF0", "\x8F\xBF\xBF", 2}, // an overlong four-byte form
    {"a\xF4", "\x90\x80\x80", 2}, // beyond U+10FFFF
    {"a\xF5", "\x80\x80\x80", 2}, // no such lead byte
    {"a\xBC", "\xBC", 2},         // continuation bytes with no lead
    {"a\x80\x80\x80", "\x80", 4},
    {"\xC3\xBC\xBC", "\xBC", 3},  // a character followed by a stray continuation byte
};

TEST(Utf8Cut, DropsOnlyAPartialWellFormedCharacter)
{
    for (const CutCase& c : cut_cases) {
        SCOPED_TRACE(testing::PrintToString(c.kept) + " | " + testing::PrintToString(c.dropped));
        EXPECT_EQ(utf8_cut(c.kept, c.dropped), c.keep);
    }
}

}  // namespace
