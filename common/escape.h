#pragma once

// Showing bytes that a user gave (an answer, an argument) on a line of standard error, so that none of them
// can act on the terminal or turn the line around.

#include <cstddef>
#include <string_view>

// The most characters that one byte of text is shown as.
inline constexpr std::size_t most_shown_per_byte = 4;

// The most bytes of an answer that a note shows.
inline constexpr std::size_t answer_bytes_shown = 40;

// Whether escape_for_terminal shows the byte `c` as it stands: printable ASCII.
constexpr bool is_printable_ascii(char c) noexcept
{
    auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7f;
}

// Writes `text` at `out`: printable ASCII, and each well-formed UTF-8 character from U+00A0 on but U+2028,
// U+2029 and the bidirectional controls, as they stand; every other byte as \xHH. `out` has room for
// most_shown_per_byte bytes for each byte of `text`; returns how many it holds.
std::size_t escape_for_terminal(std::string_view text, char* out) noexcept;
