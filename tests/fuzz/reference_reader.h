#pragma once

// A plain reader of answers over the whole console input held in one string: the same rules as the console
// reader, written the simplest way, as the reference that the console reader's results, and the notes on
// the answers it takes otherwise than typed, are checked against.

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "input.h"

class ReferenceReader {
public:
    // Reads `input`: after a UTF-8 byte order mark, the text after it; after a UTF-16 one, its UTF-8.
    explicit ReferenceReader(std::string_view input) : text_(text_of(input)) {}

    // The word, cut to `capacity` - 1 bytes, and before a well-formed UTF-8 character that the cut would
    // split; nothing at the end of input.
    Read read_word(std::string& word, std::size_t capacity)
    {
        word.clear();
        note_.clear();
        if (!skip_whitespace())
            return Read::ended;
        std::size_t start = at_;
        while (at_ < text_.size() && !is_whitespace(next()))
            ++at_;
        std::string_view whole = std::string_view(text_).substr(start, at_ - start);
        // A zero byte ends the text of a field, and so the word.
        std::string_view before_zero = whole.substr(0, whole.find('\0'));
        word = cut(before_zero, capacity > 0 ? capacity - 1 : 0);
        if (whole.size() + 1 > capacity || before_zero.size() < whole.size())
            note_ = lead(start) + quoted(whole) + " cut to " + std::to_string(word.size()) + " bytes: " + quoted(word) + "\n";
        return Read::answered;
    }

    Read read_integer(integer& value)
    {
        note_.clear();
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
                note_read_as(plain_decimal(answer_) != value, std::to_string(value));
                return Read::answered;
            }
        }
        std::uint32_t total = 0;
        // The value the digits stand for, held once it is far beyond 16 bits.
        std::uint64_t exact = 0;
        std::size_t first = at_;
        for (int digit; (digit = digit_in(next(), base)) >= 0; ++at_) {
            total = total * base + static_cast<std::uint32_t>(digit);
            exact = std::min<std::uint64_t>(exact * base + static_cast<unsigned>(digit), 1'000'000);
        }
        if (at_ == first)
            return Read::malformed;
        if (negative)
            total = 0u - total;
        value = static_cast<integer>(static_cast<std::uint16_t>(total));
        // Told when it wrapped, or when the answer read as a plain decimal number gives another value.
        std::int64_t signed_exact = negative ? -static_cast<std::int64_t>(exact) : static_cast<std::int64_t>(exact);
        bool wrapped = signed_exact < -32768 || signed_exact > 32767;
        note_read_as(wrapped || plain_decimal(answer_) != value, std::to_string(value));
        return Read::answered;
    }

    // The text of the number, checked against the pattern here and converted by the C library.
    Read read_real(real& value)
    {
        note_.clear();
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
        bool held = std::isinf(converted);
        if (held)
            converted = std::copysign(FLT_MAX, converted);
        value = converted;
        std::string_view significand = std::string_view(number).substr(0, number.find_first_of("eE"));
        bool flushed = converted == 0 && significand.find_first_of("123456789") != std::string_view::npos;
        char shown[32];
        std::snprintf(shown, sizeof shown, "%g", converted == 0 ? 0.0 : static_cast<double>(converted));
        note_read_as(held || flushed, shown);
        return Read::answered;
    }

    Read read_character(char& value)
    {
        note_.clear();
        if (!skip_whitespace())
            return Read::ended;
        std::size_t start = at_;
        value = text_[at_++];
        // A character that a longer word begins is told, its rest being the next answer.
        if (at_ < text_.size() && !is_whitespace(next())) {
            std::string shown = quoted(std::string_view(&value, 1));
            note_ = lead(start) + quoted(answer_at(start)) + " read as " + shown.substr(1, shown.size() - 2) + "\n";
        }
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
        note = program + lead(answer_) + quoted(answer_at(answer_)) + " is not a number\n";
        return discard_line();
    }

    // The bytes of text the reads take, after a byte order mark and in UTF-8.
    std::size_t size() const { return text_.size(); }

    // The line that tells how the last answer read was taken otherwise than typed, as written when standard
    // input is not a terminal, without the program's name; empty when it was taken as typed.
    const std::string& note() const { return note_; }

private:
    // `text` cut to `size` bytes, and before a well-formed UTF-8 character that the cut would split.
    static std::string_view cut(std::string_view text, std::size_t size)
    {
        std::size_t end = std::min(text.size(), size);
        // The characters from the start: one that runs across the cut goes whole.
        for (std::size_t i = 0; i < end;) {
            std::size_t length = utf8_length(text.substr(i));
            if (length > 1 && i + length > end)
                end = i;
            i += length;
        }
        return text.substr(0, end);
    }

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

    static std::string text_of(std::string_view input)
    {
        if (input.starts_with("\xEF\xBB\xBF"))
            return std::string(input.substr(3));
        if (!input.starts_with("\xFF\xFE") && !input.starts_with("\xFE\xFF"))
            return std::string(input);
        bool big_endian = input[0] == '\xFE';
        std::vector<char32_t> units;
        for (std::size_t i = 2; i + 1 < input.size(); i += 2) {
            auto first = static_cast<unsigned char>(input[i]);
            auto second = static_cast<unsigned char>(input[i + 1]);
            units.push_back(big_endian ? first << 8 | second : second << 8 | first);
        }
        std::string text;
        for (std::size_t i = 0; i < units.size(); ++i) {
            char32_t code = units[i];
            bool high = code >= 0xD800 && code <= 0xDBFF;
            if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
                code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
            else if (code >= 0xD800 && code <= 0xDFFF)
                code = 0xFFFD;
            append_utf8(text, code);
        }
        // A byte left over is a code unit cut short.
        if (input.size() % 2 == 1)
            append_utf8(text, 0xFFFD);
        return text;
    }

    static void append_utf8(std::string& text, char32_t code)
    {
        auto put = [&text](char32_t byte) { text += static_cast<char>(byte); };
        if (code < 0x80) {
            put(code);
        } else if (code < 0x800) {
            put(0xC0 | code >> 6);
            put(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            put(0xE0 | code >> 12);
            put(0x80 | (code >> 6 & 0x3F));
            put(0x80 | (code & 0x3F));
        } else {
            put(0xF0 | code >> 18);
            put(0x80 | (code >> 12 & 0x3F));
            put(0x80 | (code >> 6 & 0x3F));
            put(0x80 | (code & 0x3F));
        }
    }

    // ": line N: " for the answer that begins at `start`.
    std::string lead(std::size_t start) const
    {
        std::size_t line = 1;
        for (std::size_t i = 0; i < start; ++i)
            line += text_[i] == '\n';
        return ": line " + std::to_string(line) + ": ";
    }

    // The answer that begins at `start`: up to the next whitespace.
    std::string_view answer_at(std::size_t start) const
    {
        std::size_t end = start;
        while (end < text_.size() && !is_whitespace(static_cast<unsigned char>(text_[end])))
            ++end;
        return std::string_view(text_).substr(start, end - start);
    }

    // The value that the answer beginning at `start` would give, read as a plain decimal number: its sign
    // and decimal digits, held far beyond 16 bits.
    std::int64_t plain_decimal(std::size_t start) const
    {
        std::string_view answer = answer_at(start);
        bool negative = !answer.empty() && answer[0] == '-';
        std::size_t i = !answer.empty() && (answer[0] == '-' || answer[0] == '+') ? 1 : 0;
        std::int64_t total = 0;
        for (; i < answer.size() && answer[i] >= '0' && answer[i] <= '9'; ++i)
            total = std::min<std::int64_t>(total * 10 + (answer[i] - '0'), 1'000'000);
        return negative ? -total : total;
    }

    // Notes the number just read as `value` when `told` or when it ended before its answer did.
    void note_read_as(bool told, const std::string& value)
    {
        if (told || (at_ < text_.size() && !is_whitespace(next())))
            note_ = lead(answer_) + quoted(answer_at(answer_)) + " read as " + value + "\n";
    }

    // `answer` as a note shows it, in quotes: at most 40 bytes, less a well-formed UTF-8 character that
    // the cut would split; printable ASCII and the characters from U+00A0 on as they are, but the line
    // separators and the bidirectional controls; every other byte as \xHH.
    static std::string quoted(std::string_view answer)
    {
        answer = cut(answer, 40);
        std::string shown = "'";
        for (std::size_t i = 0; i < answer.size();) {
            auto byte = static_cast<unsigned char>(answer[i]);
            std::size_t length = utf8_length(answer.substr(i));
            char32_t code = byte;
            if (length > 1) {
                code = byte & (0xFF >> (length + 1));
                for (std::size_t k = 1; k < length; ++k)
                    code = code << 6 | (static_cast<unsigned char>(answer[i + k]) & 0x3F);
            }
            bool unsafe = code == 0x61C || code == 0x200E || code == 0x200F || code == 0x2028 || code == 0x2029 ||
                          (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
            if ((byte >= ' ' && byte <= '~') || (length > 1 && code >= 0xA0 && !unsafe)) {
                shown += answer.substr(i, length);
                i += length;
            } else {
                char escaped[5];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
                shown += escaped;
                i += 1;
            }
        }
        return shown + "'";
    }

    std::string text_;
    std::size_t at_ = 0;
    std::size_t answer_ = 0;  // where the last number began
    std::string note_;
};
