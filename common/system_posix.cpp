// The operating system on POSIX platforms: the three standard descriptors and report files.

#include "system.h"

#include "system_retry.h"

#include <cerrno>
#include <csignal>
#include <cstdio>  // std::rename
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <setjmp.h>  // sigsetjmp, siglongjmp
#include <sys/stat.h>
#include <unistd.h>
#include <utility>  // std::pair

namespace os {

namespace {

// EWOULDBLOCK may be a value of its own; the retries know EAGAIN only.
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

// The report held that is no regular file (a named pipe, a device), whose writes may wait: -1 for none.
int report_that_waits = -1;

// The stop signal that has come, or 0: set by the handler alone, and read by the program between calls.
volatile std::sig_atomic_t stop_seen = 0;

// A signal that comes after the program has looked for one and before its call of a standard stream
// begins to wait would not interrupt that wait, which might then last as long as the user is away: the
// handler jumps out of such a call instead, from its beginning to its end.
sigjmp_buf stopped_call;
volatile std::sig_atomic_t in_stoppable_call = 0;
// The signals blocked as the program started, which a jump out of the handler leaves as the handler had
// them.
sigset_t started_mask;

void catch_stop(int stop)
{
    // The first stop is the one the program ends by.
    if (stop_seen == 0)
        stop_seen = stop;
    if (in_stoppable_call) {
        in_stoppable_call = 0;
        siglongjmp(stopped_call, 1);
    }
}

// Makes `call`, a call that may wait on a standard stream (read, write or poll), unless a stop signal has
// come, before it or while it waits: then its result is -1 and errno EINTR, whether or not it began. What
// a call that the signal cut short had moved is lost with it, as nothing more is moved once the program
// stops.
template <typename Call>
auto stoppable(Call call) -> decltype(call())
{
    // Saving the signal mask at every call would cost a system call each: the handler's is undone once,
    // where it jumped to.
    if (sigsetjmp(stopped_call, 0) != 0) {
        ::sigprocmask(SIG_SETMASK, &started_mask, nullptr);
        errno = EINTR;
        return -1;
    }
    in_stoppable_call = 1;
    if (stop_seen != 0) {
        in_stoppable_call = 0;
        errno = EINTR;
        return -1;
    }
    auto result = call();
    in_stoppable_call = 0;
    return result;
}

// Makes the system call `call` of a file, which never waits long, again while a signal interrupts it: a
// stop among them, as a report's calls go on through one.
template <typename Call>
auto again(Call call) -> decltype(call())
{
    for (;;) {
        auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

int descriptor(File file)
{
    return static_cast<int>(file.native());
}

// Waits for `events` on `file`; an error condition on the descriptor is told as an input/output error.
int wait_for(File file, short events)
{
    pollfd ready{descriptor(file), events, 0};
    auto wait = [&ready] { return poll(&ready, 1, -1); };
    if ((file.standard_stream() < 0 ? wait() : stoppable(wait)) < 0)
        return last_error();
    return ready.revents & (POLLERR | POLLNVAL) ? EIO : 0;
}

// Closes the report `fd` that cannot be made after all, telling `error` (taken before the close).
Opened given_up(int fd, int error)
{
    ::close(fd);
    return {no_file, error};
}

// Whether each standard stream is a terminal, once asked: 1 or 0, or -1 before.
signed char terminal[3] = {-1, -1, -1};

// Catches the stop signal `stop`, unless the program was started with it ignored (nohup). A call that it
// interrupts fails (no SA_RESTART), so that the program stops where it waits.
void catch_stop_signal(int stop)
{
    struct sigaction caught{};
    caught.sa_handler = catch_stop;
    sigemptyset(&caught.sa_mask);
    struct sigaction before{};
    ::sigaction(stop, nullptr, &before);
    if (before.sa_handler == SIG_IGN)
        return;
    ::sigaction(stop, &caught, nullptr);
}

}  // namespace

void start_up()
{
    for (signed char& known : terminal)
        known = -1;
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    stop_seen = 0;
    in_stoppable_call = 0;
    ::sigprocmask(SIG_SETMASK, nullptr, &started_mask);
    for (int stop : {SIGINT, SIGTERM, SIGHUP})
        catch_stop_signal(stop);
    // Standard output is held open for reading only: writing the dialogue then fails, and is reported
    // like any output failure.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            ::open("/dev/null", fd == 2 ? O_WRONLY : O_RDONLY);
    }
}

Moved read_input(char* buffer, std::size_t size)
{
    auto read_once = [buffer, size] {
        return moved(stoppable([buffer, size] { return ::read(descriptor(standard_input), buffer, size); }));
    };
    return retry::read(read_once, [] { return wait_for(standard_input, POLLIN); });
}

bool input_ready()
{
    pollfd ready{descriptor(standard_input), POLLIN, 0};
    return poll(&ready, 1, 0) == 1;
}

int write(File file, const char* bytes, std::size_t size)
{
    // A report's write to a file goes on through a stop, and what it moved counts: its rows are kept
    // whole. One to a pipe or a device may wait as long as its reader is away, as a standard stream's.
    int fd = descriptor(file);
    bool stops = file.standard_stream() >= 0 || fd == report_that_waits;
    auto write_once = [fd, stops](const char* from, std::size_t count) {
        auto call = [fd, from, count] { return ::write(fd, from, count); };
        return moved(stops ? stoppable(call) : call());
    };
    return retry::write(write_once, [file] { return wait_for(file, POLLOUT); }, bytes, size, stops);
}

namespace {

// Moves `fd` above the standard streams' descriptors where it took one: started without a standard stream,
// where nothing could be held open in its place, a report or a copy would take its descriptor, and the
// dialogue would land in it. The descriptor to use, or -1 and errno, `fd` then closed.
int above_standard(int fd)
{
    if (fd > 2)
        return fd;
    int above = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    int error = errno;
    ::close(fd);
    errno = error;
    return above;
}

// Holds the report just opened as `fd` for this run.
Opened held(int fd)
{
    fd = above_standard(fd);
    if (fd < 0)
        return {no_file, last_error()};
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return given_up(fd, last_error());
    // A named pipe or a device is written as it is: neither can be emptied, nor is held by a lock. An open
    // file description lock, unlike a process's record lock, stays with the report for the whole run
    // whatever else is closed; one that cannot be taken for another reason (a file system without locks)
    // leaves the report unheld, as it always was.
    if (!S_ISREG(status.st_mode))
        report_that_waits = fd;
    if (S_ISREG(status.st_mode)) {
        struct flock whole{};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        if (again([fd, &whole] { return ::fcntl(fd, F_OFD_SETLK, &whole); }) != 0 && (errno == EAGAIN || errno == EACCES))
            return given_up(fd, error_open_elsewhere);
    }
    return {File::opened(fd), 0};
}

// Opens `name` with `flags`, made again while a signal interrupts it.
int open_again(const char* name, int flags)
{
    return again([name, flags] { return ::open(name, flags, 0666); });
}

// Opens the report `name` with `flags` besides the access: a regular file, or none yet, for reading too, so
// that its content can be kept; anything else for writing only and without blocking, so that a named pipe
// with no reader is a report that cannot be made instead of a wait without end (and is never read). A
// regular file that may be written but not read is refused: what it holds could not be kept.
int open_named(const char* name, int flags)
{
    struct stat status;
    bool regular = ::stat(name, &status) != 0 || S_ISREG(status.st_mode);
    int fd = open_again(name, (regular ? O_RDWR : O_WRONLY) | O_CLOEXEC | O_NONBLOCK | flags);
    // Made something else between the look and the open: opened again as that.
    if (fd >= 0 && regular && ::fstat(fd, &status) == 0 && !S_ISREG(status.st_mode)) {
        ::close(fd);
        fd = open_again(name, O_WRONLY | O_CLOEXEC | O_NONBLOCK | flags);
    }
    return fd;
}

// Whether a standard stream goes to the file `name` or comes from it, looked at without opening it
// for writing: error_standard_output, error_standard_error or error_standard_input, the first that
// applies; 0 for none, or where there is no such file.
int standard_stream_of(const char* name)
{
    struct stat named;
    if (::stat(name, &named) != 0)
        return 0;
    const std::pair<File, int> streams[] = {{standard_output, error_standard_output},
                                            {standard_error, error_standard_error},
                                            {standard_input, error_standard_input}};
    for (auto [stream, error] : streams) {
        struct stat status;
        if (::fstat(descriptor(stream), &status) == 0 && status.st_dev == named.st_dev && status.st_ino == named.st_ino)
            return error;
    }
    return 0;
}

// Whether `name` is the last name of the file `file` is open on (a link under `name` is a name of its
// own, which a rename replaces: not followed).
bool last_name_of(const char* name, File file)
{
    struct stat named;
    struct stat open;
    return ::lstat(name, &named) == 0 && ::fstat(descriptor(file), &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino && open.st_nlink == 1;
}

// The error that creating a report in the current directory would meet, or 0: asked with the rights the
// process acts with, as creating it would be.
int folder_error()
{
    return ::faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : last_error();
}

}  // namespace

Opened open_report(const char* name, bool create)
{
    if (int stream = standard_stream_of(name); stream != 0)
        return {no_file, stream};
    int fd = open_named(name, create ? O_CREAT : 0);
    if (fd >= 0)
        return held(fd);
    if (!create && errno == ENOENT)
        return {no_file, folder_error()};
    return {no_file, last_error()};
}

Moved read_report(File file, unsigned long long offset, char* buffer, std::size_t size)
{
    int fd = descriptor(file);
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return {0, last_error()};
    if (!S_ISREG(status.st_mode))
        return {0, 0};
    return moved(again([fd, buffer, size, offset] { return ::pread(fd, buffer, size, static_cast<off_t>(offset)); }));
}

Opened create_copy(const char* name, File like, const char* kept)
{
    for (const char* place : {kept, name}) {
        if (int stream = standard_stream_of(place); stream != 0)
            return {no_file, stream};
    }
    if (last_name_of(kept, like))
        return {no_file, error_report_itself};
    struct stat status;
    if (::fstat(descriptor(like), &status) != 0)
        return {no_file, last_error()};
    if (::unlink(name) != 0 && errno != ENOENT)
        return {no_file, last_error()};
    // Made afresh, never through a link or a file another process put there since the unlink.
    int fd = open_again(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return {no_file, last_error()};
    fd = above_standard(fd);
    if (fd < 0)
        return {no_file, last_error()};
    // Set, not given to open, so that the umask does not narrow the report's bits.
    if (again([fd, &status] { return ::fchmod(fd, status.st_mode & 0777); }) != 0)
        return given_up(fd, last_error());
    return {File::opened(fd), 0};
}

int sync_file(File file)
{
    int fd = descriptor(file);
    return again([fd] { return ::fsync(fd); }) == 0 ? 0 : last_error();
}

int replace_file(const char* from, const char* to)
{
    if (std::rename(from, to) != 0)
        return last_error();
    int folder = open_again(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return last_error();
    // A file system that cannot sync a folder (EINVAL) has made the entry as durable as it can.
    int error = again([folder] { return ::fsync(folder); }) == 0 || errno == EINVAL ? 0 : last_error();
    ::close(folder);
    return error;
}

int remove_file(const char* name)
{
    if (int stream = standard_stream_of(name); stream != 0)
        return stream;
    return ::unlink(name) == 0 || errno == ENOENT ? 0 : last_error();
}

int empty_report(File file)
{
    int fd = descriptor(file);
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return last_error();
    if (S_ISREG(status.st_mode) && again([fd] { return ::ftruncate(fd, 0); }) != 0)
        return last_error();
    return 0;
}

int close_report(File file)
{
    int fd = descriptor(file);
    // Everything written to a file that has lost its last name is gone with it once it is closed.
    struct stat status;
    bool removed = ::fstat(fd, &status) == 0 && status.st_nlink == 0;
    if (fd == report_that_waits)
        report_that_waits = -1;
    // Interrupted, the descriptor is closed all the same, and must not be closed again: another file may
    // have its number by now.
    int error = ::close(fd) == 0 || errno == EINTR ? 0 : last_error();
    return removed ? error_removed : error;
}

int stop_signal() noexcept
{
    return stop_seen;
}

void end_by_stop(int stop)
{
    std::signal(stop, SIG_DFL);
    std::raise(stop);
    // A signal that could not end the program (blocked by whoever started it) leaves the status a shell
    // gives one that did.
    ::_exit(128 + stop);
}

const char* native_help_option() noexcept
{
    return nullptr;
}

bool is_terminal(File file)
{
    int stream = file.standard_stream();
    if (stream < 0)
        return ::isatty(descriptor(file)) == 1;
    if (terminal[stream] < 0)
        terminal[stream] = ::isatty(stream) == 1;
    return terminal[stream] == 1;
}

bool input_is_file()
{
    struct stat input;
    return ::fstat(descriptor(standard_input), &input) == 0 && S_ISREG(input.st_mode);
}

bool outputs_shared()
{
    struct stat output;
    struct stat error;
    if (::fstat(descriptor(standard_output), &output) != 0 || ::fstat(descriptor(standard_error), &error) != 0)
        return false;
    return output.st_dev == error.st_dev && output.st_ino == error.st_ino;
}

bool started_from_explorer()
{
    return false;
}

int wait_for_enter()
{
    return 0;
}


}  // namespace os
