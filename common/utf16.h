#pragma once

// Converting between the UTF-16 text of Windows' wide-character calls and the UTF-8 bytes the programs
// read and write, a piece at a time: a character split between two pieces is kept whole.

#include <cstddef>

// The most UTF-8 bytes that Utf16ToUtf8::convert writes for `units` code units: three for each, and a
// U+FFFD for a high surrogate kept from the piece before.
constexpr std::size_t utf8_size_for(std::size_t units)
{
    return 3 * units + 3;
}

// Turns UTF-16 text, read a piece at a time, into UTF-8.
class Utf16ToUtf8 {
public:
    // Writes the UTF-8 of `count` code units of `units` to `out`, which holds utf8_size_for(`count`)
    // bytes, and returns how many it wrote. A high surrogate ending the piece is kept for the next; a
    // surrogate without its partner becomes U+FFFD.
    std::size_t convert(const char16_t* units, std::size_t count, char* out) noexcept;

    // Writes U+FFFD for a high surrogate kept at the end of the text, to `out` (3 bytes), and returns
    // how many bytes it wrote.
    std::size_t finish(char* out) noexcept;

private:
    char16_t high_ = 0;
};

// What utf8_to_utf16 converted: `units` code units written, from the first `bytes` bytes.
struct Utf16Text {
    std::size_t units;
    std::size_t bytes;
};

// Turns the UTF-8 `bytes` of `size` bytes into UTF-16 in `out`, which holds `size` code units. Bytes that
// are not well-formed UTF-8 become U+FFFD, one for each longest run that begins a character; the
// beginning of a well-formed character that the end cuts off is left, so that the next piece can
// complete it: what was converted tells how far.
Utf16Text utf8_to_utf16(const char* bytes, std::size_t size, char16_t* out) noexcept;
