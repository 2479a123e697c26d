#include "output.h"

#include <algorithm>  // std::min
#include <cerrno>

#include "format.h"

namespace {

constexpr std::size_t buffer_size = 64 * 1024;
char console_buffer[buffer_size];
// Warnings are short lines; a long argument named in one passes through in pieces.
char error_buffer[512];

const char* program_name = "";
bool any_failure = false;
Report* first_open_report = nullptr;

// Standard error, written like the console. If it cannot be written itself, nothing is left to tell.
class ErrorOutput final : public Output {
public:
    ErrorOutput() noexcept
        : Output(os::standard_error, "standard error", false, error_buffer, sizeof error_buffer)
    {
    }
    using Output::restart;
};
ErrorOutput error_output;

}  // namespace

Console console;

Console::Console() noexcept
    : Output(os::standard_output, "standard output", false, console_buffer, buffer_size)
{
}

void Output::restart() noexcept
{
    failed_ = false;
    used_ = 0;
    last_flushed_ = '\n';
}

void warn(std::initializer_list<std::string_view> parts)
{
    // On a terminal the warning then comes after the dialogue written so far, not ahead of it.
    console.flush();
    if (!console.at_line_start() && os::is_terminal(os::standard_error) && os::is_terminal(os::standard_output))
        error_output << "\n";
    error_output << program_name << ": ";
    for (std::string_view part : parts)
        error_output << part;
    error_output << "\n";
    error_output.flush();
}

void warn_failure(const char* doing, const char* name, int error)
{
    any_failure = true;
    warn({"cannot ", doing, " ", name, ": ", os::error_text(error)});
}

void Output::fail(const char* doing, int error)
{
    if (failed_)
        return;
    failed_ = true;
    used_ = 0;
    if (this != &error_output)
        warn_failure(doing, name_, error);
}

void Output::flush()
{
    std::size_t done = 0;
    while (done < used_ && !failed_) {
        os::Moved wrote = os::write(file_, buffer_ + done, used_ - done);
        if (wrote.bytes > 0) {
            done += wrote.bytes;
            continue;
        }
        if (wrote.error == EINTR)
            continue;
        // A descriptor left non-blocking by whoever started the program is full only for the moment.
        int error = wrote.error;
        if (error == EAGAIN) {
            error = os::wait_for_output(file_);
            if (error == 0 || error == EINTR)
                continue;
        }
        fail("write", error != 0 ? error : EIO);
    }
    if (done > 0 && !failed_)
        last_flushed_ = buffer_[done - 1];
    used_ = 0;
}

void Output::put_raw(const char* bytes, std::size_t size)
{
    while (size > 0 && !failed_) {
        if (used_ == buffer_size_) {
            // Writing the console may wait on a slow reader: the finished rows of the reports go to
            // disk first, so that a program stopped there has kept them.
            if (this == &console)
                Report::flush_all();
            flush();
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

Output& operator<<(Output& out, integer value)
{
    char buffer[number_text_size];
    return out << format_integer(value, buffer);
}

Output& operator<<(Output& out, real value)
{
    char buffer[number_text_size];
    return out << format_real(value, buffer);
}

// The report's buffer is on the heap: a function that makes a report keeps a small stack.
Report::Report(const char* file_name) : Output(-1, file_name, true, new char[buffer_size], buffer_size)
{
    os::Opened opened;
    do
        opened = os::create_report(file_name);
    while (opened.error == EINTR);
    file_ = opened.file;
    if (file_ < 0)
        fail("create", opened.error);
    next_open_ = first_open_report;
    first_open_report = this;
}

Report::~Report()
{
    flush();
    // An interrupted close has closed the file all the same.
    if (file_ >= 0) {
        int error = os::close_report(file_);
        if (error != 0 && error != EINTR)
            fail("write", error);
    }
    for (Report** link = &first_open_report; *link; link = &(*link)->next_open_) {
        if (*link == this) {
            *link = next_open_;
            break;
        }
    }
    delete[] buffer_;
}

void start_output(const char* name)
{
    program_name = name;
    any_failure = false;
    console.restart();
    error_output.restart();
}

void Report::flush_all()
{
    for (Report* report = first_open_report; report; report = report->next_open_)
        report->flush();
}

void flush_pending_output()
{
    Report::flush_all();
    console.flush();
}

int finish_console()
{
    console.flush();
    return any_failure ? 1 : 0;
}
