#pragma once

// The characters of UTF-8 text, and cutting a word to its field without splitting one.

#include <cstddef>
#include <string_view>

// Tells how many bytes of `kept` to keep, when a word is cut between `kept` and the bytes `dropped` that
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
