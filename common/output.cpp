#include "output.h"

#include <algorithm>  // std::min
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "format.h"

Console console;

namespace {

const char* program_name = "";
bool any_failure = false;
Report* first_open_report = nullptr;

void warn(const char* doing, const char* name, int error)
{
    const char* parts[] = {program_name, ": cannot ", doing, " ", name, ": ", std::strerror(error), "\n"};
    char line[512];
    std::size_t size = 0;
    for (const char* part : parts) {
        std::size_t length = std::min(std::strlen(part), sizeof line - size);
        std::memcpy(line + size, part, length);
        size += length;
    }
    // Nothing is left to tell if standard error itself cannot be written.
    [[maybe_unused]] ssize_t ignored = ::write(2, line, size);
}

}  // namespace

void Output::fail(const char* doing, int error)
{
    if (failed_)
        return;
    failed_ = true;
    any_failure = true;
    used_ = 0;
    // On a terminal the warning then comes after the dialogue written so far, not ahead of it.
    if (this != &console)
        console.flush();
    warn(doing, name_, error);
}

namespace {

// Waits until `fd` takes more output; a descriptor left non-blocking is full only for the moment.
bool wait_until_writable(int fd)
{
    pollfd writable{fd, POLLOUT, 0};
    int polled;
    do
        polled = poll(&writable, 1, -1);
    while (polled < 0 && errno == EINTR);
    return polled == 1;
}

}  // namespace

void Output::flush()
{
    std::size_t done = 0;
    while (done < used_ && !failed_) {
        ssize_t wrote = ::write(fd_, buffer_ + done, used_ - done);
        if (wrote > 0)
            done += static_cast<std::size_t>(wrote);
        else if (wrote < 0 && errno == EINTR)
            continue;
        else if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && wait_until_writable(fd_))
            continue;
        else
            fail("write", wrote < 0 ? errno : EIO);
    }
    used_ = 0;
}

void Output::put_raw(const char* bytes, std::size_t size)
{
    while (size > 0 && !failed_) {
        if (used_ == buffer_size)
            flush();
        std::size_t room = std::min(size, buffer_size - used_);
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

Report::Report(const char* file_name) : Output(-1, file_name, true)
{
    // Opened without blocking, so that a named pipe of that name with no reader is a report that cannot
    // be created instead of a wait without end; the report itself is written blocking as usual.
    do
        fd_ = ::open(file_name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
        fail("create", errno);
    else
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    next_open_ = first_open_report;
    first_open_report = this;
}

Report::~Report()
{
    flush();
    if (fd_ >= 0 && ::close(fd_) != 0 && errno != EINTR)
        fail("write", errno);
    for (Report** link = &first_open_report; *link; link = &(*link)->next_open_) {
        if (*link == this) {
            *link = next_open_;
            break;
        }
    }
}

void start_console(const char* name)
{
    program_name = name;
    std::signal(SIGPIPE, SIG_IGN);
    // A standard descriptor the program was started without is held by /dev/null, so that the report,
    // opened later, cannot take its number and receive the dialogue or the warnings. Standard output is
    // held open for reading only: writing the dialogue fails, and is reported like any output failure.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            ::open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
    }
}

void flush_pending_output()
{
    console.flush();
    for (Report* report = first_open_report; report; report = report->next_open_)
        report->flush();
}

int finish_console()
{
    console.flush();
    return any_failure ? 1 : 0;
}

void reset_output(int console_fd)
{
    console.fd_ = console_fd;
    console.failed_ = false;
    console.used_ = 0;
    any_failure = false;
}
