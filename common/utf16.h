#pragma once

// UTF-16 text turned into UTF-8, a piece at a time, and the byte order marks that tell how a text is
// encoded: pure functions over bytes, which know nothing of where the bytes come from.

#include <cstddef>
#include <string_view>

// How a text is encoded, as the byte order mark it begins with tells.
enum class TextStart {
    undecided,            // the bytes so far could still begin a mark: more are needed to tell
    plain,                // no mark: bytes as they are
    utf8_mark,            // UTF-8 after a mark of three bytes
    utf16_little_endian,  // UTF-16 after a mark of two bytes, low byte first
    utf16_big_endian,     // UTF-16 after a mark of two bytes, high byte first
};

// Tells how the text that begins with `start` is encoded; undecided only while `start` is a proper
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
    char16_t high_ = 0;  // a high surrogate waiting for its low half; 0 for none
};
