#pragma once

// Converting between UTF-16 and the UTF-8 bytes the programs read and write, a piece at a time, a character
// split between two pieces kept whole: the UTF-16 of Windows' wide-character console calls, and UTF-16
// text that a byte order mark tells (a file saved so), turned into UTF-8 by one and the same conversion.
// Pure functions over bytes, which know nothing of where the bytes come from.

#include <cstddef>
#include <string_view>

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

// How a text is encoded, as the byte order mark it begins with tells.
enum class TextStart {
    undecided,            // the bytes so far could still begin a mark: more are needed to tell
    plain,                // no mark: bytes as they are
    utf8_mark,            // UTF-8 after a mark of three bytes
    utf16_little_endian,  // UTF-16 after a mark of two bytes, low byte first
    utf16_big_endian,     // UTF-16 after a mark of two bytes, high byte first
};

// How the text that begins with `start` is encoded; undecided only while `start` is a proper
// beginning of a mark, and `ended` is false (more of the text may come).
TextStart text_start(std::string_view start, bool ended) noexcept;

// The bytes of the byte order mark that `start` stands for: 3, 2 or none.
std::size_t mark_size(TextStart start) noexcept;

// UTF-16 taken in pieces cut anywhere, turned into UTF-8. A code unit or a surrogate pair split between
// two pieces is completed by the next; a surrogate without its other half becomes U+FFFD.
class Utf16Decoder {
public:
    // The most bytes of UTF-8 that decode() writes for `size` bytes of UTF-16, whatever came before.
    static constexpr std::size_t most_output(std::size_t size) noexcept { return (size / 2 + 2) * 3; }

    // Starts afresh, nothing pending, reading code units in the order given.
    void start(bool big_endian) noexcept;

    // Writes the UTF-8 of `piece` to `out`, which has room for most_output(piece.size()) bytes; returns
    // the bytes written. What the end of the piece leaves incomplete waits for the next.
    std::size_t decode(std::string_view piece, char* out) noexcept;

    // Ends the text: a high surrogate still waiting for its other half, and a lone byte of a code unit
    // cut short, are written to `out` (room for 6 bytes) as U+FFFD each. Returns the bytes written.
    std::size_t finish(char* out) noexcept;

private:
    bool big_endian_ = false;
    bool has_byte_ = false;  // the first byte of a code unit came at the end of the last piece
    unsigned char byte_ = 0;
    Utf16ToUtf8 units_;
};
