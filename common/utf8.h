#pragma once

// Cutting a word to its field without splitting a character of UTF-8 text.

#include <cstddef>
#include <string_view>

// Tells how many bytes of `kept` to keep, when a word is cut between `kept` and the bytes `dropped` that
// follow it: all of them, unless the cut falls inside a well-formed UTF-8 multi-byte sequence, whose
// bytes before the cut are then dropped too. Bytes that are not well-formed UTF-8 are kept as they are.
// Only the first three bytes of `dropped` matter.
std::size_t utf8_cut(std::string_view kept, std::string_view dropped) noexcept;
