// The operating system on POSIX platforms: the three standard descriptors and report files.

#include "system.h"

#include <cerrno>
#include <csignal>
#include <cstring>  // std::strerror
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace os {

namespace {

// EWOULDBLOCK may be a value of its own; the callers know EAGAIN only.
int last_error()
{
    return errno == EWOULDBLOCK ? EAGAIN : errno;
}

Moved moved(ssize_t result)
{
    if (result < 0)
        return {0, last_error()};
    return {static_cast<std::size_t>(result), 0};
}

// Waits for `events` on `fd`; an error condition on the descriptor is told as an input/output error.
int wait_for(int fd, short events)
{
    pollfd ready{fd, events, 0};
    if (poll(&ready, 1, -1) < 0)
        return last_error();
    return ready.revents & (POLLERR | POLLNVAL) ? EIO : 0;
}

}  // namespace

void start_up()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    // Standard output is held open for reading only: writing the dialogue then fails, and is reported
    // like any output failure.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            ::open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
    }
}

Moved read_input(char* buffer, std::size_t size)
{
    return moved(::read(standard_input, buffer, size));
}

bool input_ready()
{
    pollfd ready{standard_input, POLLIN, 0};
    return poll(&ready, 1, 0) == 1;
}

int wait_for_input()
{
    return wait_for(standard_input, POLLIN);
}

Moved write(File file, const char* bytes, std::size_t size)
{
    return moved(::write(file, bytes, size));
}

int wait_for_output(File file)
{
    return wait_for(file, POLLOUT);
}

Opened create_report(const char* name)
{
    // Opened without blocking, so that a named pipe of that name with no reader is a report that cannot
    // be created instead of a wait without end; the report itself is written blocking as usual.
    int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return {-1, last_error()};
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return {fd, 0};
}

int close_report(File file)
{
    return ::close(file) == 0 ? 0 : last_error();
}

bool is_terminal(File file)
{
    return ::isatty(file) == 1;
}

const char* error_text(int error)
{
    return error == file_in_use ? "it is open in another program" : std::strerror(error);
}

}  // namespace os
