#pragma once

// The characters of UTF-8 text, and cutting a word to its field without splitting one.

#include <cstddef>
#include <string_view>

// The length of the sequence that a lead byte begins, and the range its second byte must lie in (which
// rules out overlong forms, surrogates and values beyond U+10FFFF); a length of 0 for a byte that begins
// none.
struct Utf8Lead {
    std::size_t length;
    unsigned char second_low;
    unsigned char second_high;
};

// What sequence the byte `lead` begins.
inline Utf8Lead utf8_lead(unsigned char lead) noexcept
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, 0x80, 0xBF};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, 0x80, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// How many bytes of `kept` to keep, when a word is cut between `kept` and the bytes `dropped` that
// follow it: all of them, unless the cut falls inside a well-formed UTF-8 multi-byte sequence, whose
// bytes before the cut are then dropped too. Bytes that are not well-formed UTF-8 are kept as they are.
// Only the first three bytes of `dropped` matter.
std::size_t utf8_cut(std::string_view kept, std::string_view dropped) noexcept;

// A character of UTF-8 text: its code point and its length in bytes, 0 where none begins.
struct Utf8Character {
    char32_t code;
    std::size_t length;
};

// Decodes the well-formed UTF-8 character that `text` begins with; a length of 0 when it begins with none
// (a byte that begins no character, a sequence cut short, an overlong form, a surrogate).
Utf8Character utf8_character(std::string_view text) noexcept;

// Whether `text` is well-formed UTF-8 throughout.
bool is_utf8(std::string_view text) noexcept;
