#pragma once

#include <charconv>  // std::to_chars
#include <cstddef>
#include <string_view>

#include "format_fixed.h"
#include "types.h"

// Room for the longest number text the writers produce, "-32768" or "-1.23457e+38".
inline constexpr std::size_t number_text_size = 16;

// Writes `value` in plain decimal at `at`, which has room for number_text_size bytes; returns its end.
inline char* format_integer_at(integer value, char* at) noexcept
{
    // The sign apart, so that the digits take std::to_chars's unsigned path, short enough to be inlined.
    unsigned magnitude = static_cast<unsigned>(value);
    if (value < 0) {
        *at++ = '-';
        magnitude = 0u - magnitude;
    }
    return std::to_chars(at, at + number_text_size - 1, magnitude).ptr;
}

// Writes `value` in the general format with six significant digits at `at`, which has room for
// number_text_size bytes; returns its end. Either zero is written as 0.
inline char* format_real_at(real value, char* at) noexcept
{
    if (value == 0)
        value = 0;  // a negative zero is shown without its sign
    // Nearly every value shown lies in the range written without an exponent, where exact integer
    // arithmetic converts it more cheaply than the general conversion (bench/HISTORY.md).
    if (char* end = format_fixed_real_at(value, at))
        return end;
    return std::to_chars(at, at + number_text_size, value, std::chars_format::general, 6).ptr;
}

// Formats `value` in plain decimal into `buffer`, returning the text.
inline std::string_view format_integer(integer value, char (&buffer)[number_text_size]) noexcept
{
    return {buffer, format_integer_at(value, buffer)};
}

// Formats `value` in the general format with six significant digits into `buffer`, returning the text.
inline std::string_view format_real(real value, char (&buffer)[number_text_size]) noexcept
{
    return {buffer, format_real_at(value, buffer)};
}
