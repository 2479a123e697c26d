#include "utf16.h"

#include <iterator>  // std::size

#include "utf8.h"  // utf8_lead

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

std::size_t put_utf8(char32_t c, char* out)
{
    auto byte = [](char32_t value) { return static_cast<char>(static_cast<unsigned char>(value)); };
    if (c < 0x80) {
        out[0] = byte(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = byte(0xC0 | c >> 6);
        out[1] = byte(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = byte(0xE0 | c >> 12);
        out[1] = byte(0x80 | (c >> 6 & 0x3F));
        out[2] = byte(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = byte(0xF0 | c >> 18);
    out[1] = byte(0x80 | (c >> 12 & 0x3F));
    out[2] = byte(0x80 | (c >> 6 & 0x3F));
    out[3] = byte(0x80 | (c & 0x3F));
    return 4;
}

constexpr std::string_view utf8_mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16_little_endian_mark = "\xFF\xFE";
constexpr std::string_view utf16_big_endian_mark = "\xFE\xFF";

}  // namespace

std::size_t Utf16ToUtf8::convert(const char16_t* units, std::size_t count, char* out) noexcept
{
    std::size_t written = 0;
    for (std::size_t at = 0; at < count; ++at) {
        char32_t unit = units[at];
        if (high_ != 0) {
            char32_t high = high_;
            high_ = 0;
            if (is_low_surrogate(unit)) {
                written += put_utf8(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00), out + written);
                continue;
            }
            written += put_utf8(replacement, out + written);
        }
        if (is_high_surrogate(unit))
            high_ = static_cast<char16_t>(unit);
        else
            written += put_utf8(is_low_surrogate(unit) ? replacement : unit, out + written);
    }
    return written;
}

std::size_t Utf16ToUtf8::finish(char* out) noexcept
{
    if (high_ == 0)
        return 0;
    high_ = 0;
    return put_utf8(replacement, out);
}

Utf16Text utf8_to_utf16(const char* bytes, std::size_t size, char16_t* out) noexcept
{
    Utf16Text text{0, 0};
    while (text.bytes < size) {
        auto lead = static_cast<unsigned char>(bytes[text.bytes]);
        if (lead < 0x80) {
            out[text.units++] = lead;
            ++text.bytes;
            continue;
        }
        Utf8Lead expected = utf8_lead(lead);
        char32_t c = lead & (0x7F >> expected.length);
        std::size_t length = 1;
        bool whole = expected.length != 0;
        while (whole && length < expected.length) {
            if (text.bytes + length == size)
                return text;  // cut off by the end: left for the next piece
            auto next = static_cast<unsigned char>(bytes[text.bytes + length]);
            unsigned char low = length == 1 ? expected.second_low : 0x80;
            unsigned char high = length == 1 ? expected.second_high : 0xBF;
            if (next < low || next > high) {
                whole = false;
                break;
            }
            c = c << 6 | (next & 0x3F);
            ++length;
        }
        text.bytes += length;
        if (!whole) {
            out[text.units++] = static_cast<char16_t>(replacement);
        } else if (c >= 0x10000) {
            out[text.units++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out[text.units++] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out[text.units++] = static_cast<char16_t>(c);
        }
    }
    return text;
}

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
    units_ = Utf16ToUtf8();
}

std::size_t Utf16Decoder::decode(std::string_view piece, char* out) noexcept
{
    // The code units go to the conversion in runs of a small buffer's size.
    char16_t units[256];
    std::size_t count = 0;
    std::size_t written = 0;
    for (char c : piece) {
        auto byte = static_cast<unsigned char>(c);
        if (!has_byte_) {
            byte_ = byte;
            has_byte_ = true;
            continue;
        }
        has_byte_ = false;
        units[count++] = static_cast<char16_t>(big_endian_ ? (byte_ << 8 | byte) : (byte << 8 | byte_));
        if (count == std::size(units)) {
            written += units_.convert(units, count, out + written);
            count = 0;
        }
    }
    return written + units_.convert(units, count, out + written);
}

std::size_t Utf16Decoder::finish(char* out) noexcept
{
    std::size_t written = units_.finish(out);
    if (has_byte_)
        written += put_utf8(replacement, out + written);
    has_byte_ = false;
    return written;
}
