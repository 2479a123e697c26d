#include "format.h"

char* format_real_at(real value, char* at) noexcept
{
    if (value == 0)
        value = 0;  // a negative zero is shown without its sign
    return std::to_chars(at, at + number_text_size, value, std::chars_format::general, 6).ptr;
}
