#include "utf8.h"

namespace {

bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the sequence that `lead` begins, and the range its second byte must lie in (which
// rules out overlong forms, surrogates and values beyond U+10FFFF); 0 for a byte that begins none.
struct Lead {
    std::size_t length;
    unsigned char second_low;
    unsigned char second_high;
};

Lead lead_of(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2, 0x80, 0xBF};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3, 0x80, 0xBF};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4, 0x80, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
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
    Lead lead = lead_of(static_cast<unsigned char>(kept[start]));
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
    Lead lead = lead_of(first);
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
