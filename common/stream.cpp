#include "stream.h"

#include <algorithm>  // std::min
#include <cerrno>

void Output::restart() noexcept
{
    failed_ = false;
    held_ = false;
    error_ = 0;
    untold_error_ = 0;
    used_ = 0;
    last_flushed_ = '\n';
}

void Output::drop() noexcept
{
    failed_ = true;
    used_ = 0;
}

void Output::write_out()
{
    if (held_)
        return;
    // A signal that came while the program computed is acted on here, before anything more is shown.
    stop_if_stopped();
    if (used_ > 0 && !failed_) {
        int error = os::write(file_, buffer_, used_);
        // A stream with no stop of its own to act on (a report to a pipe, which may never take the rest)
        // gives its write-out up once a stop has come.
        if (error == os::error_stopped)
            stop_if_stopped();
        if (error != 0) {
            failed_ = true;
            error_ = error;
            untold_error_ = error;
        } else {
            last_flushed_ = buffer_[used_ - 1];
        }
    }
    used_ = 0;
}

void Output::put_raw(const char* bytes, std::size_t size)
{
    while (size > 0 && !failed_) {
        if (used_ == buffer_size_)
            when_full_();
        // A stream held back cannot make room: rather than lose bytes untold, it fails, to be told so.
        if (used_ == buffer_size_) {
            failed_ = true;
            error_ = ENOBUFS;
            untold_error_ = error_;
            used_ = 0;
            return;
        }
        std::size_t room = std::min(size, buffer_size_ - used_);
        std::memcpy(buffer_ + used_, bytes, room);
        used_ += room;
        bytes += room;
        size -= room;
    }
}

void Output::put_slowly(const char* bytes, std::size_t size)
{
    if (!crlf_) {
        put_raw(bytes, size);
        return;
    }
    // A text that fits even with every byte doubled, as a report's pieces do, is copied a byte at a time.
    if (size <= (buffer_size_ - used_) / 2) {
        char* to = buffer_ + used_;
        for (const char* end = bytes + size; bytes != end; ++bytes) {
            if (*bytes == '\n')
                *to++ = '\r';
            *to++ = *bytes;
        }
        used_ = static_cast<std::size_t>(to - buffer_);
        return;
    }
    while (size > 0) {
        const void* found = std::memchr(bytes, '\n', size);
        std::size_t line = found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes) : size;
        put_raw(bytes, line);
        if (!found)
            break;
        put_raw("\r\n", 2);
        bytes += line + 1;
        size -= line + 1;
    }
}
