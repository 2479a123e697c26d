#include "utf8.h"

#include <gtest/gtest.h>
#include <string>

namespace {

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

}  // namespace
