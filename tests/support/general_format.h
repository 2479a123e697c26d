#pragma once

#include <charconv>  // std::to_chars
#include <string_view>

#include "types.h"

// Room for any text of the general conversion below, with some to spare.
inline constexpr int general_text_size = 32;

// The text that std::to_chars's general conversion with six significant digits gives for `value`, either
// zero as 0: what the writers' own conversion must equal for every value.
inline std::string_view general_text(real value, char (&text)[general_text_size])
{
    if (value == 0)
        value = 0;
    return {text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr};
}
