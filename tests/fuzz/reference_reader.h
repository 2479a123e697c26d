#pragma once

// A plain reader of answers over the whole console input held in one string: the same rules as the console
// reader, written the simplest way, as the reference that the console reader's results are checked against.

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "input.h"

class ReferenceReader {
public:
    explicit ReferenceReader(std::string_view text) : text_(text) {}

    // The word, cut to `capacity` - 1 characters; nothing at the end of input.
    Read read_word(std::string& word, std::size_t capacity)
    {
        word.clear();
        if (!skip_whitespace())
            return Read::ended;
        for (; at_ < text_.size() && !is_whitespace(next()); ++at_)
            if (word.size() + 1 < capacity)
                word += text_[at_];
        return Read::answered;
    }

    Read read_integer(integer& value)
    {
        if (!skip_whitespace())
            return Read::ended;
        bool negative = false;
        if (next() == '+' || next() == '-')
            negative = text_[at_++] == '-';
        unsigned base = 10;
        if (next() == '0') {
            ++at_;
            if (next() == 'x' || next() == 'X') {
                ++at_;
                base = 16;
            } else if (next() >= '0' && next() <= '7') {
                base = 8;
            } else {
                value = 0;
                return Read::answered;
            }
        }
        std::uint32_t total = 0;
        std::size_t first = at_;
        for (int digit; (digit = digit_in(next(), base)) >= 0; ++at_)
            total = total * base + static_cast<std::uint32_t>(digit);
        if (at_ == first)
            return Read::malformed;
        if (negative)
            total = 0u - total;
        value = static_cast<integer>(static_cast<std::uint16_t>(total));
        return Read::answered;
    }

    // The text of the number, checked against the pattern here and converted by the C library.
    Read read_real(real& value)
    {
        if (!skip_whitespace())
            return Read::ended;
        std::size_t start = at_;
        if (next() == '+' || next() == '-')
            ++at_;
        std::size_t digits = skip_digits();
        if (next() == '.') {
            ++at_;
            digits += skip_digits();
        }
        if (digits == 0)
            return Read::malformed;
        if (next() == 'e' || next() == 'E') {
            ++at_;
            if (next() == '+' || next() == '-')
                ++at_;
            if (skip_digits() == 0)
                return Read::malformed;
        }
        std::string number(text_.substr(start, at_ - start));
        errno = 0;
        real converted = std::strtof(number.c_str(), nullptr);
        // Beyond the range the largest value is kept with its sign.
        if (std::isinf(converted))
            converted = std::copysign(FLT_MAX, converted);
        value = converted;
        return Read::answered;
    }

    Read read_character(char& value)
    {
        if (!skip_whitespace())
            return Read::ended;
        value = text_[at_++];
        return Read::answered;
    }

    bool discard_line()
    {
        std::size_t line_feed = text_.find('\n', at_);
        at_ = line_feed == std::string_view::npos ? text_.size() : line_feed + 1;
        return line_feed != std::string_view::npos;
    }

private:
    int next() const { return at_ < text_.size() ? static_cast<unsigned char>(text_[at_]) : -1; }

    bool skip_whitespace()
    {
        while (at_ < text_.size() && is_whitespace(next()))
            ++at_;
        return at_ < text_.size();
    }

    std::size_t skip_digits()
    {
        std::size_t first = at_;
        while (next() >= '0' && next() <= '9')
            ++at_;
        return at_ - first;
    }

    static int digit_in(int c, unsigned base)
    {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        return digit >= 0 && static_cast<unsigned>(digit) < base ? digit : -1;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};
