#pragma once

#include <bit>  // std::countr_zero, std::endian
#include <cstddef>
#include <cstdint>
#include <cstring>  // std::memcpy
#include <string_view>

#include "buffer_size.h"
#include "parse.h"
#include "escape.h"
#include "utf16.h"

// What the reader tells whoever uses it, each when it happens: that it is about to wait for input that
// has not come yet, that a line typed on a terminal has come (its Enter ended the line on the screen), and
// that a stop signal has come as it is about to read or wait, or interrupted either (which must not return).
struct InputHooks {
    void (*before_wait)() = nullptr;
    void (*line_typed)() = nullptr;
    void (*stopped)() = nullptr;
};

// The beginning of an answer, as a note about it shows it: its bytes up to the next whitespace.
struct AnswerText {
    // A note shows at most answer_bytes_shown bytes; the three after them tell whether that cut splits a
    // character.
    static constexpr std::size_t most = answer_bytes_shown + 3;
    std::size_t line;  // the line of input it began on, from 1; 0 when no answer had begun
    std::size_t size;
    char bytes[most];
};

// The text of standard input, through a buffer of its own: what has come and not yet been read, refilled
// as the reads need, with the line feeds read so far counted. A UTF-8 byte order mark at the start of the
// input is taken off; input that starts with a UTF-16 one is read as UTF-16 (either byte order) and its
// text handed on as UTF-8. Input that cannot be read ends like an ordinary end of input, and the error is
// kept for the caller to tell.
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
    // come; forgets the answer before. Returns false when the input ends first. Inline, as find_answer()
    // is: two calls an answer would cost more than the work they do (bench/HISTORY.md).
    bool skip_whitespace()
    {
        forget_answer();
        // Most often a line feed alone ends the answer before: a branch of its own, cheaper than the
        // general skip (bench/HISTORY.md).
        if (buffer_[next_] == '\n' && static_cast<unsigned char>(buffer_[next_ + 1]) > ' ') {
            ++lines_;
            ++next_;
            return true;
        }
        next_ = skip_blanks(next_);
        if (next_ == filled_ && !skip_whitespace_slowly())
            return false;
        // An answer that begins on the line the last one began on is news: it may go to another question
        // than it was typed for. After a line feed alone, above, it cannot, so that path costs nothing.
        if (lines_ + 1 == answer_line_)
            mark_shared();
        return true;
    }

    // Begins the answer at the reading position, after skip_whitespace(), and returns its bytes: read
    // on, refilling the buffer, to the next whitespace or the end of input. Of an answer of most_held
    // bytes or more, it returns what the buffer holds, at least most_held bytes: the rest comes through
    // next_piece(). Nothing of it is consumed.
    std::string_view find_answer()
    {
        begin_answer();
        std::size_t end = answer_end(next_);
        if (end != filled_)
            return {buffer_ + next_, end - next_};
        return find_answer_slowly(end - next_);
    }

    // Begins the answer at the reading position, after skip_whitespace(), without waiting for more than
    // its first byte (a character answer, taken as soon as it has come), and returns what the buffer
    // holds from there on: the byte after it too where that has come, so that a longer word is known.
    std::string_view begin_held_answer()
    {
        begin_answer();
        if (filled_ - next_ < 2)
            fill_if_ready();
        return {buffer_ + next_, filled_ - next_};
    }

    // Tells whether the `size` bytes from `at`, which lie within what the buffer holds (an answer found and
    // not yet consumed), are all ASCII: eight at a time, as the padding after what the buffer holds allows.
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

    // Consumes the `taken` bytes of the last piece of a long answer and returns the next piece: what the
    // buffer holds after them, or what a refill brings, empty at the end of input. The answer's first
    // bytes are kept for answer_text().
    std::string_view next_piece(std::size_t taken);

    // Returns the answer begun last, from its first byte to the next whitespace or its AnswerText::most
    // bytes, reading ahead of the reading position as far as that takes, and consuming what it read ahead
    // when `consume_rest`; then forgets it, so that a second call returns nothing. An answer forgotten has
    // line 0 and no bytes.
    AnswerText answer_text(bool consume_rest);

    // Returns the answer begun last as far as the reads consumed it, its AnswerText::most bytes at most,
    // reading nothing ahead; then forgets it, as answer_text() does.
    AnswerText taken_text() noexcept;

    // Returns the next answer that no read has taken, as answer_text() would: from what the buffer holds,
    // and where standard input is a file, from the rest of it; never waiting for input. A read error met
    // while looking is not kept. Nothing (line 0) when only whitespace is left.
    AnswerText unread_answer();

    // Consumes the rest of the line through its line feed. Returns false if the end of input came first.
    bool discard_line();

    // Tells the line of input that the last answer began on, from 1; 0 before any.
    std::size_t answer_line() const noexcept { return answer_line_; }
    // Tells whether there is news since the last answer began, either of them rare, in one look: an error
    // that ended the input waiting to be taken, or that the answer began on the line that the answer
    // before it began on.
    bool has_news() const noexcept { return news_ != 0; }
    // Returns whether the last answer began on the line that the answer before it began on, once.
    bool take_shared() noexcept
    {
        bool shared = (news_ & shared_news) != 0 && shared_line_ == answer_line_;
        news_ &= static_cast<unsigned char>(~shared_news);
        return shared;
    }
    // Tells whether an error that ended the input is waiting to be taken.
    bool has_error() const noexcept { return error_ != 0; }
    // Returns the error that ended the input, once; 0 when there was none or it was taken already.
    int take_error() noexcept;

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
    void begin_answer() noexcept
    {
        answer_at_ = next_;
        answer_line_ = lines_ + 1;
        head_size_ = 0;
    }
    void forget_answer() noexcept { answer_at_ = no_answer; }
    // skip_whitespace() where the buffer runs out first.
    bool skip_whitespace_slowly();
    // find_answer() where the buffer runs out before the answer does, after its first `size` bytes.
    std::string_view find_answer_slowly(std::size_t size);
    int peek();
    // Refills the buffer where standard input has more at once, without waiting.
    void fill_if_ready();
    // The bytes of the answer that begins at the reading position, from answer_text(), a refill at a time
    // while `refill` allows it; returns how many bytes there are ahead in `text`.
    std::size_t look_ahead(AnswerText& text, bool refill);
    // Adds the next input to the buffer, after its bytes not yet read. Returns false when none came.
    bool fill();
    // Reads standard input once and adds what came to the buffer as text, which may be nothing yet.
    // Returns false when the input has ended.
    bool receive();
    // Tells from the first bytes of the input, the only ones in the buffer, how it is encoded, once they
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

    static constexpr std::size_t no_answer = static_cast<std::size_t>(-1);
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
    // Where the last answer began in the buffer (0 once its start has left with a refill), or no_answer.
    std::size_t answer_at_ = no_answer;
    // The first bytes of that answer that a refill took out of the buffer.
    std::size_t head_size_ = 0;
    char head_[AnswerText::most];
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
