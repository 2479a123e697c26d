#pragma once

// A plain reader of answers over the whole console input held in one string: the same rules as the console
// reader, written the simplest way, as the reference that the console reader's results are checked against.

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "input.h"

class ReferenceReader {
public:
    explicit ReferenceReader(std::string_view text) : text_(text) {}

    // The word, cut to `capacity` - 1 bytes, and before a well-formed UTF-8 character that the cut would
    // split; nothing at the end of input.
    Read read_word(std::string& word, std::size_t capacity)
    {
        word.clear();
        if (!skip_whitespace())
            return Read::ended;
        std::size_t start = at_;
        while (at_ < text_.size() && !is_whitespace(next()))
            ++at_;
        std::string_view whole = text_.substr(start, at_ - start);
        std::size_t cut = capacity > 0 ? std::min(whole.size(), capacity - 1) : 0;
        // The characters from the word's start: one that runs across the cut goes whole.
        for (std::size_t i = 0; i < cut;) {
            std::size_t length = utf8_length(whole.substr(i));
            if (length > 1 && i + length > cut)
                cut = i;
            i += length;
        }
        word = whole.substr(0, cut);
        return Read::answered;
    }

    Read read_integer(integer& value)
    {
        if (!skip_whitespace())
            return Read::ended;
        answer_ = at_;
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
        answer_ = at_;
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

    // The line that tells the malformed number just read, as written when standard input is not a
    // terminal; then the rest of its line is discarded.
    bool reject_answer(const char* program, std::string& note)
    {
        std::size_t end = answer_;
        while (end < text_.size() && end - answer_ < 40 && !is_whitespace(static_cast<unsigned char>(text_[end])))
            ++end;
        std::size_t line = 1;
        for (std::size_t i = 0; i < answer_; ++i)
            line += text_[i] == '\n';
        note = std::string(program) + ": line " + std::to_string(line) + ": '";
        for (std::size_t i = answer_; i < end; ++i) {
            auto byte = static_cast<unsigned char>(text_[i]);
            if (byte >= ' ' && byte <= '~') {
                note += static_cast<char>(byte);
            } else {
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
                note += escaped;
            }
        }
        note += "' is not a number\n";
        return discard_line();
    }

private:
    // The length of the well-formed UTF-8 character that `text` begins with, or 1 when it begins none.
    static std::size_t utf8_length(std::string_view text)
    {
        auto byte = [&](std::size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0; };
        auto in = [](unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; };
        unsigned char lead = byte(0);
        std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 1;
        unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        if (length > 1 && !in(byte(1), low, high))
            return 1;
        for (std::size_t i = 2; i < length; ++i)
            if (!in(byte(i), 0x80, 0xBF))
                return 1;
        return length;
    }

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
    std::size_t answer_ = 0;  // where the last number began
};
