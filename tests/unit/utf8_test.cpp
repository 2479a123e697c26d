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

struct CharacterCase {
    std::string text;
    char32_t code;
    std::size_t length;  // 0 where the text begins with no well-formed character
};

const CharacterCase character_cases[] = {
    {"", 0, 0},
    {"a", 'a', 1},
    {std::string("\0x", 2), 0, 1},
    {"\x7F", 0x7F, 1},
    // The first and last of each length, and what follows a character is not part of it.
    {"\xC2\x80", 0x80, 2},
    {"\xC2\xA0", 0xA0, 2},
    {"\xC3\xA9 rest", 0xE9, 2},
    {"\xDF\xBF", 0x7FF, 2},
    {"\xE0\xA0\x80", 0x800, 3},
    {"\xE2\x80\xA8", 0x2028, 3},
    {"\xED\x9F\xBF", 0xD7FF, 3},
    {"\xEE\x80\x80", 0xE000, 3},
    {"\xEF\xBF\xBF", 0xFFFF, 3},
    {"\xF0\x90\x80\x80", 0x10000, 4},
    {"\xF0\x9D\x84\x9E", 0x1D11E, 4},
    {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
    // Not well-formed: a continuation byte first, a sequence cut short or broken, overlong forms,
    // surrogates, beyond U+10FFFF, no such lead byte.
    {"\x80", 0, 0},
    {"\xBF", 0, 0},
    {"\xC3", 0, 0},
    {"\xC3x", 0, 0},
    {"\xE2\x82", 0, 0},
    {"\xE2\x82x", 0, 0},
    {"\xF0\x9D\x84", 0, 0},
    {"\xC0\x80", 0, 0},
    {"\xC1\xBF", 0, 0},
    {"\xE0\x9F\xBF", 0, 0},
    {"\xF0\x8F\xBF\xBF", 0, 0},
    {"\xED\xA0\x80", 0, 0},
    {"\xED\xBF\xBF", 0, 0},
    {"\xF4\x90\x80\x80", 0, 0},
    {"\xF5\x80\x80\x80", 0, 0},
    {"\xFF", 0, 0},
};

TEST(Utf8Character, DecodesTheWellFormedCharacterTheTextBeginsWith)
{
    for (const CharacterCase& c : character_cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        Utf8Character character = utf8_character(c.text);
        EXPECT_EQ(character.length, c.length);
        if (c.length > 0) {
            EXPECT_EQ(static_cast<unsigned long>(character.code), static_cast<unsigned long>(c.code));
        }
    }
}

// Text is UTF-8 when every character in it is well formed, to its last byte.
TEST(IsUtf8, TellsWhetherEveryCharacterIsWellFormed)
{
    struct Case {
        std::string text;
        bool utf8;
    };
    const Case cases[] = {
        {"", true},
        {"Smith", true},
        {std::string("a\0b", 3), true},
        {"M\xC3\xBCller", true},
        {"\xE2\x82\xAC" "5\xF0\x9D\x84\x9E", true},
        {"\xF4\x8F\xBF\xBF", true},
        {"Jos\xE9", false},        // Windows-1252
        {"M\xFCller", false},
        {"caf\xC3", false},        // a sequence cut short at the end
        {"\xC3(", false},
        {"\xBC", false},           // a continuation byte alone
        {"\xC0\xAF", false},      // overlong
        {"\xED\xA0\x80", false},  // a surrogate
        {"\xF4\x90\x80\x80", false},
        {"\xE2\x82\xAC\xAC", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(is_utf8(c.text), c.utf8);
    }
}

}  // namespace
