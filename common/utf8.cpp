#include "utf8.h"

namespace {

bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::size_t utf8_cut(std::string_view kept, std::string_view dropped) noexcept
{
    // The sequence that the cut could split starts at most three bytes before it, at its lead byte.
    std::size_t start = kept.size();
    while (start > 0 && kept.size() - start < 3 && is_continuation(static_cast<unsigned char>(kept[start - 1])))
        --start;
    if (start == 0)
        return kept.size();
    --start;
    Utf8Lead lead = utf8_lead(static_cast<unsigned char>(kept[start]));
    std::size_t before_cut = kept.size() - start;
    if (lead.length <= before_cut || lead.length - before_cut > dropped.size())
        return kept.size();  // whole before the cut, or not a lead byte, or not completed after it
    for (std::size_t i = 1; i < lead.length; ++i) {
        auto byte = static_cast<unsigned char>(i < before_cut ? kept[start + i] : dropped[i - before_cut]);
        bool fits = i == 1 ? byte >= lead.second_low && byte <= lead.second_high : is_continuation(byte);
        if (!fits)
            return kept.size();
    }
    return start;
}

Utf8Character utf8_character(std::string_view text) noexcept
{
    if (text.empty())
        return {0, 0};
    auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x80)
        return {first, 1};
    Utf8Lead lead = utf8_lead(first);
    if (lead.length == 0 || text.size() < lead.length)
        return {0, 0};
    // The lead byte keeps 5, 4 or 3 bits of the code for a sequence of 2, 3 or 4 bytes.
    char32_t code = first & (0x7Fu >> lead.length);
    for (std::size_t i = 1; i < lead.length; ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        bool fits = i == 1 ? byte >= lead.second_low && byte <= lead.second_high : is_continuation(byte);
        if (!fits)
            return {0, 0};
        code = code << 6 | (byte & 0x3Fu);
    }
    return {code, lead.length};
}

bool is_utf8(std::string_view text) noexcept
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = utf8_character(text.substr(at)).length;
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}
