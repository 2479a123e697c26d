#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "format.h"
#include "system.h"
#include "types.h"

// A buffered output stream to one file: the console, standard error, or a report file. When a write
// fails, the stream keeps the failure for its owner to tell, and from then on whatever is written to it is
// dropped. A stream calls nothing else but its `when_full`, and that only while a text is being written,
// and its `when_stopped`, and that only while it is written out.
class Output {
public:
    // A stream to `file` called `name`, held in `buffer` of `buffer_size` bytes, storing each line feed
    // as carriage return and line feed when `crlf`. `when_full` is called when the buffer is full, and
    // must write this stream out (with whatever has to go out before or after it). `when_stopped`, where
    // there is one, is called at a write-out once a stop signal has come, before it writes or where it is
    // interrupted, and must not return: a stream without one goes on writing through a stop.
    constexpr Output(os::File file, const char* name, bool crlf, char* buffer, std::size_t buffer_size,
                     void (*when_full)(), void (*when_stopped)() = nullptr) noexcept
        : file_(file), name_(name), buffer_(buffer), buffer_size_(buffer_size), crlf_(crlf),
          copy_limit_(crlf ? 0 : buffer_size), when_full_(when_full), when_stopped_(when_stopped)
    {
    }
    // A stream that drops whatever is written to it, as one that has failed and told it.
    constexpr Output() noexcept
        : file_(os::no_file), name_(""), buffer_(nullptr), buffer_size_(0), crlf_(false), copy_limit_(0), failed_(true),
          when_full_(nullptr), when_stopped_(nullptr)
    {
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Appends `size` bytes.
    void put(const char* bytes, std::size_t size)
    {
        // Inline, since nearly every write is a short text to the console that fits the buffer as it is: a
        // call would cost more than the copy (bench/HISTORY.md).
        if (size == 0)
            return;  // an empty text may have no characters at all, not even a valid address
        // The count is stored before the copy, which as bytes might be anything, so that it need not be
        // read back after it.
        std::size_t used = used_;
        if (used + size <= copy_limit_) {
            used_ = used + size;
            std::memcpy(buffer_ + used, bytes, size);
        } else {
            put_slowly(bytes, size);
        }
    }
    // Appends the number that `format` writes at a place with room for number_text_size bytes, returning
    // its end: straight into the buffer where it has the room, since no number holds a line feed.
    template <typename Format>
    void put_number(Format format)
    {
        std::size_t used = used_;
        if (buffer_size_ - used >= number_text_size) {
            char* at = buffer_ + used;
            used_ = used + static_cast<std::size_t>(format(at) - at);
        } else {
            char text[number_text_size];
            put(text, static_cast<std::size_t>(format(text) - text));
        }
    }
    // Writes out everything held so far, and nothing else. A write that fails marks the stream failed,
    // and its error waits in fetch_failure() to be told. A stop signal that has come ends the program here
    // (`when_stopped`), where the stream has one.
    void write_out();
    // Takes the error of a write that failed and has not been told yet, or 0: once taken, it is not told
    // again.
    int fetch_failure() noexcept
    {
        int error = untold_error_;
        untold_error_ = 0;
        return error;
    }
    // Whether a write has failed and its error has not been taken yet.
    bool failure_untold() const noexcept { return untold_error_ != 0; }
    // Whether the stream has failed, and so drops whatever is written to it.
    bool failed() const noexcept { return failed_; }
    // The error of the write that failed, told or not; 0 where none did.
    int error() const noexcept { return error_; }
    // Holds what is written, writing nothing out, until release(): a report not made yet.
    void hold() noexcept { held_ = true; }
    void release() noexcept { held_ = false; }
    // Drops whatever is held and whatever is written from now on, as after a failure already told: for a
    // stream whose file could not be made, or was lost at its close.
    void drop() noexcept;
    // Whether the last byte written, if any, ends a line: a warning can then follow on a line of its own.
    bool at_line_start() const noexcept { return (used_ > 0 ? buffer_[used_ - 1] : last_flushed_) == '\n'; }
    // Takes the line on the screen as ended by other means: the Enter of an answer typed on a terminal.
    void line_ended() noexcept { last_flushed_ = '\n'; }
    // Empties the buffer and forgets any failure, for a stream used afresh.
    void restart() noexcept;
    // Starts the stream afresh on `file` called `name`.
    void open(os::File file, const char* name) noexcept
    {
        file_ = file;
        name_ = name;
        restart();
    }
    // Goes on writing to `file`, keeping what is held.
    void set_file(os::File file) noexcept { file_ = file; }
    os::File file() const noexcept { return file_; }
    const char* name() const noexcept { return name_; }

private:
    void stop_if_stopped() const
    {
        if (when_stopped_ != nullptr && os::stop_signal() != 0)
            when_stopped_();
    }
    void put_raw(const char* bytes, std::size_t size);
    void put_slowly(const char* bytes, std::size_t size);

    os::File file_;
    const char* name_;
    char* buffer_;
    std::size_t buffer_size_;
    bool crlf_;
    // Up to where a text is copied as it is: the whole buffer, or nothing where line feeds are translated.
    std::size_t copy_limit_;
    bool failed_ = false;
    bool held_ = false;
    int error_ = 0;
    int untold_error_ = 0;
    void (*when_full_)();
    void (*when_stopped_)();
    std::size_t used_ = 0;
    // The last byte already written out; a line feed stands for nothing written yet.
    char last_flushed_ = '\n';
};

// Writes a text: a string literal, or a word field up to its terminating zero.
inline Output& operator<<(Output& out, std::string_view text)
{
    out.put(text.data(), text.size());
    return out;
}
inline Output& operator<<(Output& out, const char* text)
{
    return out << std::string_view(text);
}
// Writes an integer in plain decimal.
inline Output& operator<<(Output& out, integer value)
{
    out.put_number([value](char* at) { return format_integer_at(value, at); });
    return out;
}
// Writes a real in the general format with six significant digits.
inline Output& operator<<(Output& out, real value)
{
    out.put_number([value](char* at) { return format_real_at(value, at); });
    return out;
}
// Writes one character.
inline Output& operator<<(Output& out, char value)
{
    out.put(&value, 1);
    return out;
}
