#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "types.h"

// A buffered output stream over a file descriptor: the console, or a report file. When a write fails, a
// warning naming the stream goes to standard error, the exit status becomes 1, and from then on whatever
// is written to that stream is dropped.
class Output {
public:
    Output(int fd, const char* name, bool crlf) noexcept : fd_(fd), name_(name), crlf_(crlf) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Appends `size` bytes, storing each line feed as carriage return and line feed on a report.
    void put(const char* bytes, std::size_t size)
    {
        // Inline, since nearly every write is a short text to the console that fits the buffer as it is.
        if (size == 0)
            return;  // an empty text may have no characters at all, not even a valid address
        if (!crlf_ && size <= buffer_size - used_) {
            std::memcpy(buffer_ + used_, bytes, size);
            used_ += size;
        } else {
            put_slowly(bytes, size);
        }
    }
    // Writes out everything held so far.
    void flush();

protected:
    ~Output() = default;
    void fail(const char* doing, int error);
    void put_raw(const char* bytes, std::size_t size);
    void put_slowly(const char* bytes, std::size_t size);

    int fd_;
    const char* name_;

private:
    static constexpr std::size_t buffer_size = 64 * 1024;
    bool crlf_;
    bool failed_ = false;
    std::size_t used_ = 0;
    char buffer_[buffer_size];

    friend void reset_output(int console_fd);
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
    Console() noexcept : Output(1, "standard output", false) {}
};
extern Console console;

// A report file in the current directory, created or emptied when made and closed when destroyed. A
// report that cannot be created drops everything written to it.
class Report final : public Output {
public:
    explicit Report(const char* file_name);
    ~Report();

private:
    Report* next_open_ = nullptr;
    friend void flush_pending_output();
};

// Prepares the console for the program called `name`: warnings name it; a standard output that has been
// closed, or a pipe whose reader has gone, counts as one that cannot be written instead of ending the
// program; a standard descriptor the program was started without is held by /dev/null.
void start_console(const char* name);

// Writes out the console and every open report; called before the program waits for input.
void flush_pending_output();

// Writes out the console and returns the program's exit status: 1 if any output could not be written,
// else 0.
int finish_console();

// Starts the console output over on `console_fd`, with nothing held and no failure recorded, so that a
// dialogue can run again in the same process.
void reset_output(int console_fd);
