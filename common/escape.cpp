#include "escape.h"

#include "utf8.h"

namespace {

// The line separators and the bidirectional controls, which would reorder or break the line shown.
bool is_unsafe(char32_t code)
{
    return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x2028 && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::size_t escape_for_terminal(std::string_view text, char* out) noexcept
{
    std::size_t size = 0;
    for (std::size_t at = 0; at < text.size();) {
        auto byte = static_cast<unsigned char>(text[at]);
        if (is_printable_ascii(text[at])) {
            out[size++] = text[at++];
            continue;
        }
        Utf8Character character = utf8_character(text.substr(at));
        if (character.code >= 0xA0 && !is_unsafe(character.code)) {
            for (std::size_t i = 0; i < character.length; ++i)
                out[size++] = text[at++];
            continue;
        }
        constexpr char hex[] = "0123456789ABCDEF";
        out[size++] = '\\';
        out[size++] = 'x';
        out[size++] = hex[byte >> 4];
        out[size++] = hex[byte & 15];
        ++at;
    }
    return size;
}
