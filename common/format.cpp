#include "format.h"

#include <charconv>  // std::to_chars

std::string_view format_integer(integer value, char (&buffer)[number_text_size])
{
    auto result = std::to_chars(buffer, buffer + number_text_size, value);
    return {buffer, result.ptr};
}

std::string_view format_real(real value, char (&buffer)[number_text_size])
{
    if (value == 0)
        value = 0;  // a negative zero is shown without its sign
    auto result = std::to_chars(buffer, buffer + number_text_size, value, std::chars_format::general, 6);
    return {buffer, result.ptr};
}
