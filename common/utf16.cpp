#include "utf16.h"

namespace {

constexpr char32_t replacement = 0xFFFD;

bool is_high_surrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Writes `code` (no surrogate, at most U+10FFFF) as UTF-8 at `out`; returns the bytes written.
std::size_t put_utf8(char32_t code, char* out)
{
    auto byte = [](char32_t value) { return static_cast<char>(static_cast<unsigned char>(value)); };
    if (code < 0x80) {
        out[0] = byte(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = byte(0xC0 | code >> 6);
        out[1] = byte(0x80 | (code & 0x3F));
        return 2;
    }
    if (code < 0x10000) {
        out[0] = byte(0xE0 | code >> 12);
        out[1] = byte(0x80 | (code >> 6 & 0x3F));
        out[2] = byte(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = byte(0xF0 | code >> 18);
    out[1] = byte(0x80 | (code >> 12 & 0x3F));
    out[2] = byte(0x80 | (code >> 6 & 0x3F));
    out[3] = byte(0x80 | (code & 0x3F));
    return 4;
}

constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16_little_endian_mark = "\xFF\xFE";
constexpr std::string_view utf16_big_endian_mark = "\xFE\xFF";

}  // namespace

TextStart text_start(std::string_view start, bool ended) noexcept
{
    struct Mark {
        std::string_view bytes;
        TextStart start;
    };
    constexpr Mark marks[] = {{utf8_mark, TextStart::utf8_mark},
                              {utf16_little_endian_mark, TextStart::utf16_little_endian},
                              {utf16_big_endian_mark, TextStart::utf16_big_endian}};
    for (const Mark& mark : marks) {
        if (start.starts_with(mark.bytes))
            return mark.start;
        if (!ended && mark.bytes.starts_with(start))
            return TextStart::undecided;
    }
    return TextStart::plain;
}

std::size_t mark_size(TextStart start) noexcept
{
    switch (start) {
    case TextStart::utf8_mark:
        return utf8_mark.size();
    case TextStart::utf16_little_endian:
    case TextStart::utf16_big_endian:
        return utf16_little_endian_mark.size();
    case TextStart::undecided:
    case TextStart::plain:
        break;
    }
    return 0;
}

void Utf16Decoder::start(bool big_endian) noexcept
{
    big_endian_ = big_endian;
    has_byte_ = false;
    byte_ = 0;
    high_ = 0;
}

std::size_t Utf16Decoder::decode(std::string_view piece, char* out) noexcept
{
    std::size_t written = 0;
    for (char c : piece) {
        auto byte = static_cast<unsigned char>(c);
        if (!has_byte_) {
            byte_ = byte;
            has_byte_ = true;
            continue;
        }
        has_byte_ = false;
        char32_t unit = big_endian_ ? (char32_t{byte_} << 8 | byte) : (char32_t{byte} << 8 | byte_);
        if (high_ != 0) {
            if (is_low_surrogate(unit)) {
                char32_t code = 0x10000 + ((char32_t{high_} - 0xD800) << 10) + (unit - 0xDC00);
                written += put_utf8(code, out + written);
                high_ = 0;
                continue;
            }
            written += put_utf8(replacement, out + written);
            high_ = 0;
        }
        if (is_high_surrogate(unit))
            high_ = static_cast<char16_t>(unit);
        else
            written += put_utf8(is_low_surrogate(unit) ? replacement : unit, out + written);
    }
    return written;
}

std::size_t Utf16Decoder::finish(char* out) noexcept
{
    std::size_t written = 0;
    if (high_ != 0)
        written += put_utf8(replacement, out);
    if (has_byte_)
        written += put_utf8(replacement, out + written);
    has_byte_ = false;
    high_ = 0;
    return written;
}
