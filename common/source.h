#pragma once

#include <bit>  // std::countr_zero, std::endian
#include <cstddef>
#include <cstdint>
#include <cstring>  // std::memcpy
#include <string_view>

#include "buffer_size.h"
#include "parse.h"
#include "utf16.h"

// What the reader tells whoever uses it, each when it happens: that it is about to wait for input that
// has not come yet, that a line typed on a terminal has come (its Enter ended the line on the screen), and
// that a stop signal has come as it is about to read or wait, or interrupted either (which must not return).
struct InputHooks {
    void (*before_wait)() = nullptr;
    void (*line_typed)() = nullptr;
    void (*stopped)() = nullptr;
};

// The text of standard input, through a buffer of its own: what has come and not yet been read, refilled
// as the reads need, with the line feeds read so far counted. A UTF-8 byte order mark at the start of the
// input is taken off; input that starts with a UTF-16 one is read as UTF-16 (either byte order) and its
// text handed on as UTF-8. Input that cannot be read ends like an ordinary end of input, and the error is
// kept for the caller to tell.
//
// What the buffer holds is always followed by its end mark, a zero byte, and padding of the same: a scan
// of whitespace or of an answer's bytes needs no end of its own, as the end mark ends any run of digits,
// of whitespace or of a number's text. A zero byte among what has come stays an ordinary byte; it is told
// from the end mark by its position, short of the end of what is held.
class TextSource {
public:
    // An answer this long or longer is read a piece at a time (as a refill needs room to read into).
    static constexpr std::size_t most_held = buffer_size - 64;

    TextSource() noexcept = default;
    TextSource(const TextSource&) = delete;
    TextSource& operator=(const TextSource&) = delete;

    // Starts reading afresh, nothing held and the end not met, telling `hooks` what happens.
    void start(InputHooks hooks) noexcept;

    // Consumes whitespace up to the next answer, waiting for more input as long as only whitespace has
    // come, and begins the answer there. Returns false when the input ends first. Inline, as find_answer()
    // is: two calls an answer would cost more than the work they do (bench/HISTORY.md).
    bool skip_whitespace()
    {
        // Most often a line feed alone ends the answer before: a branch of its own, cheaper than the
        // general skip (bench/HISTORY.md).
        if (buffer_[next_] == '\n' && static_cast<unsigned char>(buffer_[next_ + 1]) > ' ') [[likely]] {
            ++lines_;
            ++next_;
            answer_line_ = lines_ + 1;
            return true;
        }
        next_ = skip_blanks(next_);
        if (next_ == filled_ && !skip_whitespace_slowly())
            return false;
        // An answer that begins on the line the last one began on is news: it may go to another question
        // than it was typed for. After a line feed alone, above, it cannot, so that path costs nothing.
        if (lines_ + 1 == answer_line_)
            mark_shared();
        answer_line_ = lines_ + 1;
        return true;
    }

    // Consumes whitespace up to the next answer in what the buffer holds and, where standard input is a
    // file, in the rest of it, never waiting; begins the answer there. Returns false when none is left. A
    // read error met is not kept.
    bool skip_to_unread();

    // What the buffer holds from the reading position on; the end mark follows it.
    std::string_view held() const noexcept { return {buffer_ + next_, filled_ - next_}; }

    // Returns the answer's bytes from the reading position: read on, refilling the buffer, to the next
    // whitespace or the end of input. Of an answer of most_held bytes or more, it returns what the buffer
    // holds, at least most_held bytes. Nothing of it is consumed.
    std::string_view find_answer()
    {
        std::size_t end = answer_end(next_);
        if (end != filled_)
            return {buffer_ + next_, end - next_};
        return find_answer_slowly(end - next_);
    }

    // The bytes that the buffer holds from the reading position up to the next whitespace, or all it
    // holds.
    std::size_t held_answer_size() const noexcept { return answer_end(next_) - next_; }

    // Whether the `size` bytes from `at`, which lie within what the buffer holds (an answer found and not
    // yet consumed), are all ASCII: eight at a time, as the padding after what the buffer holds allows.
    bool held_ascii(const char* at, std::size_t size) const noexcept
    {
        std::uint64_t bits = 0;
        for (std::size_t i = 0; i < size; i += sizeof bits) {
            std::uint64_t eight;
            std::memcpy(&eight, at + i, sizeof eight);
            if (size - i < sizeof eight)
                eight &= (std::uint64_t{1} << (8 * (size - i))) - 1;
            bits |= eight;
        }
        return (bits & 0x8080808080808080u) == 0;
    }

    // Consumes `size` bytes of what is held.
    void consume(std::size_t size) noexcept { next_ += size; }
    // The last `size` bytes consumed, which the buffer keeps until it is refilled; `size` no more than
    // were consumed since.
    std::string_view consumed_bytes(std::size_t size) const noexcept { return {buffer_ + next_ - size, size}; }

    // Adds the next input to the buffer after the bytes not yet consumed, which move to its start: what
    // was held before is no longer where it was. Returns false when none came.
    bool refill();
    // Refills the buffer where standard input has more at once, without waiting.
    void refill_if_ready();

    // Consumes the rest of the line through its line feed. Returns false if the end of input came first.
    bool discard_line();

    // The line of input that the last answer began on, from 1; 0 before any.
    std::size_t answer_line() const noexcept { return answer_line_; }
    // Whether there is news since the last answer began, either of them rare, in one look: an error that
    // ended the input waiting to be fetched, or that the answer began on the line that the answer before
    // it began on.
    bool has_news() const noexcept { return news_ != 0; }
    // Returns whether the last answer began on the line that the answer before it began on, and forgets
    // it.
    bool fetch_shared() noexcept
    {
        bool shared = (news_ & shared_news) != 0 && shared_line_ == answer_line_;
        news_ &= static_cast<unsigned char>(~shared_news);
        return shared;
    }
    // Whether an error that ended the input is waiting to be fetched.
    bool has_error() const noexcept { return error_ != 0; }
    // Returns the error that ended the input and forgets it; 0 when there was none or it was fetched
    // already.
    int fetch_error() noexcept;

private:
    // The bits of news_.
    static constexpr unsigned char error_news = 1;
    static constexpr unsigned char shared_news = 2;
    // Marks the answer about to begin as begun on the line of the last one.
    void mark_shared() noexcept
    {
        news_ |= shared_news;
        shared_line_ = answer_line_;
    }
    // Ends what the buffer holds, where a scan of whitespace or of an answer stops: it is neither.
    static constexpr char end_mark = '\0';
    static_assert(std::endian::native == std::endian::little, "answer_end() takes the lowest byte first");

    // Where the whitespace from `at` on ends: at the first byte that is not whitespace, or at filled_,
    // adding the line feeds passed over to lines_.
    std::size_t skip_blanks(std::size_t at) noexcept
    {
        std::size_t line_feeds = 0;
        // Only a control character or a blank is whitespace, all at ' ' or below.
        for (unsigned char c; (c = static_cast<unsigned char>(buffer_[at])) <= ' ' && is_whitespace(c); ++at)
            line_feeds += c == '\n';
        lines_ += line_feeds;
        return at;
    }
    // Where the answer from `at` on ends: at the next whitespace, or at filled_. The bytes are looked at
    // eight at a time, fewer instructions a byte than one at a time: end_mark and the padding after it end
    // any run.
    std::size_t answer_end(std::size_t at) const noexcept
    {
        for (;;) {
            std::uint64_t eight;
            std::memcpy(&eight, buffer_ + at, sizeof eight);
            // The top bit of each byte below '!', so of each that might end the answer; the lowest is exact.
            std::uint64_t low = (eight - 0x2121212121212121u) & ~eight & 0x8080808080808080u;
            if (low == 0) {
                at += sizeof eight;
                continue;
            }
            at += static_cast<std::size_t>(std::countr_zero(low)) / 8;
            if (at >= filled_ || is_whitespace(static_cast<unsigned char>(buffer_[at])))
                return at < filled_ ? at : filled_;
            ++at;  // a control character that is no whitespace is part of the answer
        }
    }
    // Puts end_mark after what the buffer holds, and in the padding.
    void mark_end() noexcept { std::memset(buffer_ + filled_, end_mark, padding); }
    // skip_whitespace() where the buffer runs out first.
    bool skip_whitespace_slowly();
    // find_answer() where the buffer runs out before the answer does, after its first `size` bytes.
    std::string_view find_answer_slowly(std::size_t size);
    int peek();
    // Reads standard input once and adds what came to the buffer as text, which may be nothing yet.
    // Returns false when the input has ended.
    bool receive();
    // Settles from the first bytes of the input, the only ones in the buffer, how it is encoded, once they
    // can tell, and takes a byte order mark off.
    void settle_encoding(bool ended);
    // The most bytes of UTF-16 whose text the buffer has room for, after what it holds.
    std::size_t utf16_room() const noexcept;
    // Turns the UTF-16 read and not yet turned into text into text, as much as the buffer has room for.
    void turn_utf16() noexcept;
    bool utf16() const noexcept
    {
        return encoding_ == TextStart::utf16_little_endian || encoding_ == TextStart::utf16_big_endian;
    }

    InputHooks hooks_;
    bool ended_ = false;
    int error_ = 0;
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    // The line feeds consumed so far.
    std::size_t lines_ = 0;
    // The line the last answer began on.
    std::size_t answer_line_ = 0;
    // The news (error_news, shared_news), and the line that shared_news was marked for.
    unsigned char news_ = 0;
    std::size_t shared_line_ = 0;
    // How the input is encoded, and for UTF-16, the bytes read and not yet turned into text.
    TextStart encoding_ = TextStart::undecided;
    Utf16Decoder decoder_;
    std::size_t raw_at_ = 0;
    std::size_t raw_size_ = 0;
    char raw_[buffer_size];
    // What has come, and after it end_mark and padding bytes of the same.
    static constexpr std::size_t padding = 8;
    char buffer_[buffer_size + padding];
};
