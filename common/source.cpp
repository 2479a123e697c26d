#include "source.h"

#include <algorithm>  // std::min
#include <cstring>  // std::memchr, std::memcpy, std::memmove
#include <utility>  // std::exchange

#include "system.h"

void TextSource::start(InputHooks hooks) noexcept
{
    hooks_ = hooks;
    ended_ = false;
    error_ = 0;
    next_ = 0;
    filled_ = 0;
    lines_ = 0;
    answer_line_ = 0;
    news_ = 0;
    shared_line_ = 0;
    encoding_ = TextStart::undecided;
    raw_at_ = 0;
    raw_size_ = 0;
    mark_end();
}

int TextSource::fetch_error() noexcept
{
    news_ &= static_cast<unsigned char>(~error_news);
    return std::exchange(error_, 0);
}

bool TextSource::skip_whitespace_slowly()
{
    while (peek() >= 0) {
        next_ = skip_blanks(next_);
        if (next_ != filled_)
            return true;
    }
    return false;
}

std::string_view TextSource::find_answer_slowly(std::size_t size)
{
    // The buffer holds the answer's first `size` bytes from the reading position, and nothing after them.
    while (size < most_held && refill()) {
        std::size_t end = answer_end(next_ + size);
        size = end - next_;
        if (end != filled_)
            break;
    }
    return {buffer_ + next_, size};
}

bool TextSource::skip_to_unread()
{
    bool from_file = os::input_is_file();
    for (next_ = skip_blanks(next_); next_ == filled_; next_ = skip_blanks(next_)) {
        if (!from_file || !refill()) {
            fetch_error();
            return false;
        }
    }
    answer_line_ = lines_ + 1;
    return true;
}

bool TextSource::discard_line()
{
    // Most often the line has nothing more: its line feed is next.
    if (next_ != filled_ && buffer_[next_] == '\n') {
        ++next_;
        ++lines_;
        return true;
    }
    do {
        const char* at = buffer_ + next_;
        const void* line_feed = std::memchr(at, '\n', filled_ - next_);
        if (line_feed) {
            next_ = static_cast<std::size_t>(static_cast<const char*>(line_feed) - buffer_) + 1;
            ++lines_;
            return true;
        }
        next_ = filled_;
    } while (peek() >= 0);
    return false;
}

// The hook before a wait is told only when a read is about to wait, so that a prepared file of answers is
// not slowed down by a flush of the output for every prompt.
bool TextSource::refill()
{
    if (ended_)
        return false;
    // Bytes not consumed yet (an answer being found, parsed or looked ahead at) stay for the
    // reads to come.
    std::size_t unread = filled_ - next_;
    std::memmove(buffer_, buffer_ + next_, unread);
    next_ = 0;
    filled_ = unread;
    do {
        if (!os::input_ready() && hooks_.before_wait)
            hooks_.before_wait();
        if (!receive()) {
            if (error_ != 0)
                news_ |= error_news;
            mark_end();
            return filled_ > unread;  // the end may have completed UTF-16 or settled a mark's beginning
        }
    } while (filled_ == unread || encoding_ == TextStart::undecided);
    mark_end();
    // An answer typed on a terminal ends with Enter, which ended the line on the screen.
    if (hooks_.line_typed && buffer_[filled_ - 1] == '\n' && os::is_terminal(os::standard_input))
        hooks_.line_typed();
    return true;
}

bool TextSource::receive()
{
    // UTF-16 read earlier and not yet turned into text is turned first.
    if (utf16() && raw_at_ < raw_size_) {
        turn_utf16();
        return true;
    }
    os::Moved got = utf16() ? os::read_input(raw_, utf16_room())
                            : os::read_input(buffer_ + filled_, buffer_size - filled_);
    if (got.bytes > 0) {
        if (utf16()) {
            raw_at_ = 0;
            raw_size_ = got.bytes;
            turn_utf16();
        } else {
            filled_ += got.bytes;
            if (encoding_ == TextStart::undecided)
                settle_encoding(false);
        }
        return true;
    }
    // A stop that came before the read or while it waited is acted on; a reader with no stop to act on
    // ends at one, as the input can no longer be read.
    if (got.error == os::error_stopped && hooks_.stopped)
        hooks_.stopped();
    // Input that cannot be read any further ends like an ordinary end of file, but not silently.
    ended_ = true;
    error_ = got.error;
    if (encoding_ == TextStart::undecided)
        settle_encoding(true);
    if (utf16())
        filled_ += decoder_.finish(buffer_ + filled_);
    return false;
}

std::size_t TextSource::utf16_room() const noexcept
{
    // Utf16Decoder::most_output of this many bytes fits in what is left of the buffer.
    return ((buffer_size - filled_) / 3 - 2) * 2;
}

void TextSource::turn_utf16() noexcept
{
    std::size_t size = std::min(raw_size_ - raw_at_, utf16_room());
    filled_ += decoder_.decode({raw_ + raw_at_, size}, buffer_ + filled_);
    raw_at_ += size;
}

void TextSource::settle_encoding(bool ended)
{
    encoding_ = text_start({buffer_, filled_}, ended);
    std::size_t mark = mark_size(encoding_);
    if (utf16()) {
        // What came after the mark is UTF-16 still to be turned into text.
        raw_size_ = filled_ - mark;
        raw_at_ = 0;
        std::memcpy(raw_, buffer_ + mark, raw_size_);
        filled_ = 0;
        decoder_.start(encoding_ == TextStart::utf16_big_endian);
        turn_utf16();
    } else if (mark > 0) {
        filled_ -= mark;
        std::memmove(buffer_, buffer_ + mark, filled_);
    }
}

void TextSource::refill_if_ready()
{
    if (!ended_ && os::input_ready())
        refill();
}

int TextSource::peek()
{
    if (next_ == filled_ && !refill())
        return -1;
    return static_cast<unsigned char>(buffer_[next_]);
}

