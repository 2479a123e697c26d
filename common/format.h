#pragma once

#include <cstddef>
#include <string_view>

#include "types.h"

// Room for the longest number text the writers produce, "-32768" or "-1.23457e+38".
inline constexpr std::size_t number_text_size = 16;

// Formats `value` in plain decimal into `buffer`, returning the text.
std::string_view format_integer(integer value, char (&buffer)[number_text_size]);

// Formats `value` in the general format with six significant digits into `buffer`, returning the text.
// Either zero is written as 0.
std::string_view format_real(real value, char (&buffer)[number_text_size]);
