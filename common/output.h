#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "system.h"
#include "types.h"

// A buffered output stream: the console, standard error, or a report file. When a write fails, a warning
// naming the stream goes to standard error, the exit status becomes 1, and from then on whatever is
// written to that stream is dropped.
class Output {
public:
    Output(os::File file, const char* name, bool crlf, char* buffer, std::size_t buffer_size) noexcept
        : file_(file), name_(name), buffer_(buffer), crlf_(crlf), buffer_size_(buffer_size)
    {
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Appends `size` bytes, storing each line feed as carriage return and line feed on a report.
    void put(const char* bytes, std::size_t size)
    {
        // Inline, since nearly every write is a short text to the console that fits the buffer as it is.
        if (size == 0)
            return;  // an empty text may have no characters at all, not even a valid address
        if (!crlf_ && size <= buffer_size_ - used_) {
            std::memcpy(buffer_ + used_, bytes, size);
            used_ += size;
        } else {
            put_slowly(bytes, size);
        }
    }
    // Writes out everything held so far.
    void flush();
    // Tells whether the last byte written, if any, ends a line: a warning can then follow on a line of its own.
    bool at_line_start() const noexcept { return (used_ > 0 ? buffer_[used_ - 1] : last_flushed_) == '\n'; }
    // Takes the line on the screen as ended by other means: the Enter of an answer typed on a terminal.
    void line_ended() noexcept { last_flushed_ = '\n'; }

protected:
    ~Output() = default;
    // Empties the buffer and forgets any failure, for a stream used afresh.
    void restart() noexcept;
    void fail(const char* doing, int error);
    void put_raw(const char* bytes, std::size_t size);
    void put_slowly(const char* bytes, std::size_t size);

    os::File file_;
    const char* name_;
    char* buffer_;

private:
    bool crlf_;
    bool failed_ = false;
    std::size_t buffer_size_;
    std::size_t used_ = 0;
    // The last byte already written out; a line feed stands for nothing written yet.
    char last_flushed_ = '\n';

    friend void start_output(const char* name);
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
Output& operator<<(Output& out, integer value);
// Writes a real in the general format with six significant digits.
Output& operator<<(Output& out, real value);
// Writes one character.
inline Output& operator<<(Output& out, char value)
{
    out.put(&value, 1);
    return out;
}

// The console output, on standard output.
class Console final : public Output {
public:
    Console() noexcept;
};
extern Console console;

// A report file in the current directory, created or emptied when made and closed when destroyed. A
// report that cannot be created drops everything written to it.
class Report final : public Output {
public:
    explicit Report(const char* file_name);
    ~Report();

    // Writes out every open report.
    static void flush_all();

private:
    Report* next_open_ = nullptr;
};

// Starts the output of the program called `name`: warnings name it, the console holds nothing yet, and
// no failure has been seen.
void start_output(const char* name);

// Writes one line to standard error: the program's name, ": " and `parts`. When standard error and the
// console are terminals, it starts on a line of its own if the console's last line has not been ended.
void warn(std::initializer_list<std::string_view> parts);

// Warns that `name` could not be `doing` (created, written, read) and why; the exit status becomes 1.
void warn_failure(const char* doing, const char* name, int error);

// Writes out every open report and the console; called before the program waits for input.
void flush_pending_output();

// Writes out the console and returns the program's exit status: 1 if any output could not be written or
// the input could not be read, else 0.
int finish_console();
