// The operating system on Windows: the three standard handles and report files, used through the Win32
// calls themselves. No run-time library stands between: nothing translates a byte of a pipe or a file on
// the way (the streams are binary, as on POSIX), and every error is taken from GetLastError where it
// arises and told as the errno value that a POSIX system gives for the same condition, with the same text.
//
// A console is the exception: it is read and written in UTF-16, in a file of its own
// (system_windows_console.cpp).
//
// A File names a standard stream by its number, as its handle is taken only at start-up, and a report by
// its handle's value.

#include "system.h"

#include <atomic>
#include <cerrno>
#include <charconv>     // std::to_chars
#include <csignal>      // SIGINT, SIGBREAK, SIGTERM: the stops, as the C library names them here
#include <cstring>      // std::memcmp
#include <initializer_list>
#include <utility>      // std::pair

#include "system_retry.h"
#include "system_windows_console.h"

#include <tlhelp32.h>  // the list of processes, to find the one that started this one

namespace os {

namespace {

// The standard streams; none for one the program was started without.
HANDLE standard_handles[3];
// The most that one ReadFile or WriteFile is asked to move: its count is 32 bits.
constexpr std::size_t most_per_call = std::size_t{1} << 30;

// A report that another program holds is tried again this often, for about a second.
constexpr DWORD in_use_retry_ms = 50;
constexpr int in_use_retries = 20;

HANDLE handle_of(File file)
{
    int stream = file.standard_stream();
    if (stream >= 0)
        return standard_handles[stream];
    return file == no_file ? nullptr : reinterpret_cast<HANDLE>(file.native());
}

File opened(HANDLE handle)
{
    return File::opened(reinterpret_cast<File::Native>(handle));
}

DWORD call_size(std::size_t size)
{
    return static_cast<DWORD>(size < most_per_call ? size : most_per_call);
}

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW-w64's headers lack.
constexpr DWORD disk_quota_exceeded = 1295;

// Each Windows error the programs can meet, with the errno value a POSIX system gives for the same
// condition; any other is an input/output error.
struct ErrorValue {
    DWORD code;
    int error;
};
constexpr ErrorValue error_values[] = {
    {ERROR_FILE_NOT_FOUND, ENOENT},
    {ERROR_PATH_NOT_FOUND, ENOENT},
    {ERROR_INVALID_DRIVE, ENOENT},
    {ERROR_BAD_NETPATH, ENOENT},
    {ERROR_BAD_NET_NAME, ENOENT},
    // A read or write refused, as when a right is taken away on a network share.
    {ERROR_ACCESS_DENIED, EACCES},
    {ERROR_NETWORK_ACCESS_DENIED, EACCES},
    {ERROR_SHARING_VIOLATION, error_open_elsewhere},
    {ERROR_LOCK_VIOLATION, error_open_elsewhere},
    {ERROR_WRITE_PROTECT, EROFS},
    {ERROR_DISK_FULL, ENOSPC},
    {ERROR_HANDLE_DISK_FULL, ENOSPC},
    {disk_quota_exceeded, ENOSPC},
    {ERROR_FILE_TOO_LARGE, EFBIG},
    {ERROR_BROKEN_PIPE, EPIPE},
    {ERROR_NO_DATA, EPIPE},  // the pipe is being closed
    {ERROR_PIPE_NOT_CONNECTED, EPIPE},
    {ERROR_INVALID_HANDLE, EBADF},
    {ERROR_TOO_MANY_OPEN_FILES, EMFILE},
    {ERROR_NOT_ENOUGH_MEMORY, ENOMEM},
    {ERROR_NOT_ENOUGH_QUOTA, ENOMEM},
    {ERROR_OUTOFMEMORY, ENOMEM},
    {ERROR_NO_SYSTEM_RESOURCES, ENOMEM},
    {ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG},
    {ERROR_DIRECTORY, ENOTDIR},
    {ERROR_INVALID_NAME, EINVAL},
    {ERROR_BAD_PATHNAME, EINVAL},
    {ERROR_INVALID_PARAMETER, EINVAL},
    {ERROR_BUSY, EBUSY},
    {ERROR_FILE_EXISTS, EEXIST},
    {ERROR_ALREADY_EXISTS, EEXIST},
    // A read or write that the stop cut short (CancelSynchronousIo), as a POSIX signal interrupts one.
    {ERROR_OPERATION_ABORTED, EINTR},
};

// The stop that has come (stop_signal()), recorded by the control handler, which Windows runs on a thread
// of its own, and set with it the event that a console read cut short waits on.
std::atomic<int> stop_seen{0};
HANDLE stop_event = nullptr;
// Whether the main thread has had a call of its cut short by the stop, or begun one after it: it then acts
// on the stop, and is woken no more.
std::atomic<bool> stop_told{false};
// The main thread, to be woken from a read or write that waits (a pipe, the console): only while it is
// in one (main_waiting, under `waking`), so that no other call of its (a report's write) is cut short.
HANDLE main_thread = nullptr;
SRWLOCK waking = SRWLOCK_INIT;
bool main_waiting = false;

// The main thread may be about to wait rather than waiting when the stop comes: it is woken again this
// often, for about a second, until it has been told.
constexpr DWORD wake_retry_ms = 10;
constexpr int wake_retries = 100;
// How long the program has to write out its finished rows and end by the stop itself, once told. Windows
// ends a program whose window closed some seconds after the handler is called, whatever the handler
// does; for Ctrl-C this ends it too, where nothing could tell the main thread (a console write on a
// Windows that cannot cut it short).
constexpr DWORD stop_grace_ms = 5000;

// The stop that console event `event` is, or 0 for none: logging off and shutting down end the program
// as a closed window does.
int stop_of(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
        return SIGINT;
    case CTRL_BREAK_EVENT:
        return SIGBREAK;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        return SIGTERM;
    default:
        return 0;
    }
}

// Marks the main thread as in a read or write that waits, or out of it.
void set_waiting(bool waiting)
{
    AcquireSRWLockExclusive(&waking);
    main_waiting = waiting;
    ReleaseSRWLockExclusive(&waking);
}

// Looks for a stop, telling the main thread of it: a read, write or wait begun after the stop
// then fails at once (EINTR), as one under way is cut short.
bool stop_come_told()
{
    if (stop_seen.load() == 0)
        return false;
    stop_told.store(true);
    return true;
}

// The main thread's read or write that may wait, by `call`, made where the stop can cut it short: it
// fails with EINTR, the stop told.
template <typename Call>
Moved cut_short_by_stop(Call call)
{
    if (stop_come_told())
        return {0, EINTR};
    set_waiting(true);
    Moved moved = call();
    set_waiting(false);
    // An interruption with no stop (Ctrl-C typed on wine's console, which calls no handler) is made again,
    // and the main thread is still to be told of a stop to come.
    if (moved.bytes > 0 || stop_seen.load() == 0)
        return moved;
    // Whatever a call cut short by the stop gives (wine's console tells a read cut short as a handle
    // not open; a pipe's read could give nothing, as at its end), it is an interruption.
    stop_told.store(true);
    return {0, EINTR};
}

// Ends the program at Ctrl-C, Ctrl-Break or its window closed, as the default handler would, once the
// program has had the time to write out its finished rows and end by the stop itself. A program started
// with Ctrl-C ignored is not called for it.
BOOL WINAPI stop_at_console_event(DWORD event)
{
    if (!console_stop(event))
        return FALSE;
    Sleep(stop_grace_ms);
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

// Whether each standard stream is a console, once asked: 1 or 0, or -1 before.
signed char terminal[3] = {-1, -1, -1};

// Finds process `id` among those in `snapshot`, into `entry`.
bool find_process(HANDLE snapshot, DWORD id, PROCESSENTRY32W& entry)
{
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == id)
            return true;
    }
    return false;
}

}  // namespace

bool console_stop(DWORD event)
{
    int stop = stop_of(event);
    if (stop == 0)
        return false;
    // The first stop is the one the program ends by.
    int none = 0;
    stop_seen.compare_exchange_strong(none, stop);
    SetEvent(stop_event);
    for (int attempt = 0; attempt < wake_retries && !stop_told.load(); ++attempt) {
        AcquireSRWLockExclusive(&waking);
        if (main_waiting)
            CancelSynchronousIo(main_thread);
        ReleaseSRWLockExclusive(&waking);
        Sleep(wake_retry_ms);
    }
    return true;
}

bool stop_come(DWORD wait_ms)
{
    return WaitForSingleObject(stop_event, wait_ms) == WAIT_OBJECT_0;
}

int error_of(DWORD code)
{
    for (const ErrorValue& value : error_values) {
        if (value.code == code)
            return value.error;
    }
    return EIO;
}

void start_up()
{
    // A failure is told by the call that meets it, never by a dialog box waiting for a click.
    UINT quiet = SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX;
    SetErrorMode(SetErrorMode(quiet) | quiet);
    // Taken once: start_up is made again by the tests, which must not add the handler twice.
    if (!main_thread) {
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &main_thread,
                        THREAD_TERMINATE, FALSE, 0);
        stop_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        SetConsoleCtrlHandler(stop_at_console_event, TRUE);
    }
    stop_seen.store(0);
    stop_told.store(false);
    ResetEvent(stop_event);
    // No signal needs ignoring: a write to a pipe whose reader has gone simply fails, told as EPIPE. A
    // standard stream the program was started without reads as empty (input), refuses every write
    // (output) or takes it to nowhere (error), as on POSIX; a report's handle is never taken for one.
    const DWORD streams[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    for (int stream = 0; stream <= 2; ++stream) {
        HANDLE handle = GetStdHandle(streams[stream]);
        // A handle handed down by a parent but not open in this process is none: a report created later
        // could be given its value, and then take the dialogue.
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_UNKNOWN &&
            GetLastError() == ERROR_INVALID_HANDLE)
            handle = nullptr;
        standard_handles[stream] = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    }
    for (signed char& known : terminal)
        known = -1;
    console::start(is_terminal(standard_input), is_terminal(standard_output), is_terminal(standard_error));
}

namespace {

// Reads standard input that is no console: a pipe, a file or a device.
Moved read_pipe(HANDLE input, char* buffer, std::size_t size)
{
    DWORD got = 0;
    if (!ReadFile(input, buffer, call_size(size), &got, nullptr)) {
        DWORD code = GetLastError();
        // A message longer than the buffer (a message-mode pipe): what was read is kept, and the rest of
        // the message comes with the next read.
        if (code == ERROR_MORE_DATA && got > 0)
            return {got, 0};
        // The writing end of a pipe closed: the end of input.
        if (code == ERROR_BROKEN_PIPE || code == ERROR_PIPE_NOT_CONNECTED || code == ERROR_HANDLE_EOF)
            return {0, 0};
        // A pipe left non-blocking, with nothing in it yet.
        if (code == ERROR_NO_DATA)
            return {0, EAGAIN};
        return {0, error_of(code)};
    }
    return {got, 0};
}

}  // namespace

namespace {

// Waits until standard input, a pipe left non-blocking, has something to read; 0, or the error. No handle
// tells when a pipe has something: it is looked into again a little later, until a byte has come or the
// writer has gone.
int wait_for_input(HANDLE input)
{
    for (;;) {
        if (stop_come_told())
            return EINTR;
        DWORD available = 0;
        if (!PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr)) {
            // The writer gone: the read that follows meets the end. A pipe that cannot be looked into:
            // the read is tried again, a little later rather than at once.
            if (GetLastError() != ERROR_BROKEN_PIPE)
                Sleep(10);
            return 0;
        }
        if (available > 0)
            return 0;
        Sleep(10);
    }
}

}  // namespace

Moved read_input(char* buffer, std::size_t size)
{
    HANDLE input = handle_of(standard_input);
    if (!input)
        return {0, 0};
    bool console = console::is_input();
    auto read_once = [input, buffer, size, console] {
        return cut_short_by_stop([&] {
            return console ? console::read_input(input, buffer, size) : read_pipe(input, buffer, size);
        });
    };
    // Only a pipe left non-blocking has nothing yet.
    return retry::read(read_once, [input] { return wait_for_input(input); });
}

bool input_ready()
{
    HANDLE input = handle_of(standard_input);
    if (!input)
        return true;
    if (console::is_input())
        return console::input_ready();
    switch (GetFileType(input)) {
    case FILE_TYPE_DISK:
        return true;
    case FILE_TYPE_PIPE: {
        DWORD available = 0;
        if (PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr))
            return available > 0;
        // A pipe whose writer has gone ends at once; one that cannot be looked into (wine's pipes) may
        // make the read wait.
        DWORD code = GetLastError();
        return code == ERROR_BROKEN_PIPE || code == ERROR_PIPE_NOT_CONNECTED;
    }
    default:
        // Any other device may wait.
        return false;
    }
}

namespace {

// Writes to a pipe, a file or a device.
Moved write_file(HANDLE output, const char* bytes, std::size_t size)
{
    DWORD put = 0;
    if (!WriteFile(output, bytes, call_size(size), &put, nullptr))
        return {0, error_of(GetLastError())};
    // A pipe left non-blocking takes nothing while it is full.
    if (put == 0)
        return {0, EAGAIN};
    return {put, 0};
}

}  // namespace

namespace {

// Waits until a full pipe takes more output; 0, or EINTR at a stop that came meanwhile (one that came
// before has given up the write already). Nothing tells when it has room again: it is tried again a
// little later.
int wait_for_output()
{
    Sleep(10);
    return stop_come_told() ? EINTR : 0;
}

}  // namespace

int write(File file, const char* bytes, std::size_t size)
{
    HANDLE output = handle_of(file);
    if (!output)
        return file == standard_error ? 0 : EBADF;
    int stream = file.standard_stream();
    // A report's write is never cut short by a stop: it completes, and the finished rows after it.
    if (stream < 0) {
        auto once = [output](const char* from, std::size_t count) { return write_file(output, from, count); };
        return retry::write(once, wait_for_output, bytes, size, false);
    }
    bool console = console::is_output(stream);
    auto once = [output, stream, console](const char* from, std::size_t count) {
        return cut_short_by_stop([&] {
            return console ? console::write(output, stream, from, count) : write_file(output, from, count);
        });
    };
    return retry::write(once, wait_for_output, bytes, size, true);
}

namespace {

// Whether the file `name` is a folder, where Windows refuses to write or replace it as it refuses a
// read-only file, and POSIX tells the two apart.
bool is_folder(const char* name)
{
    DWORD attributes = GetFileAttributesA(name);
    return attributes != INVALID_FILE_ATTRIBUTES && attributes & FILE_ATTRIBUTE_DIRECTORY;
}

// Whether a Windows error `code` is that of a file held by another program for the moment: virus
// scanners and indexers hold a file only for a moment, and it is tried again.
bool is_held_by_another_program(DWORD code)
{
    return code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
}

// Opens the report `name` for reading and writing, as `disposition` says: OPEN_ALWAYS, creating it where it
// is missing, or OPEN_EXISTING, where a missing one is no_file and 0.
Opened open_named(const char* name, DWORD disposition)
{
    // Named by its bytes, as given: no conversion of the name. Others may read it, or delete it, while it
    // is written. An existing file is opened as it is rather than replaced: it keeps its attributes (a
    // hidden one stays hidden, where replacing it would be refused), and a device is written as it is.
    HANDLE report = INVALID_HANDLE_VALUE;
    DWORD code = ERROR_SUCCESS;
    for (int attempt = 0; attempt <= in_use_retries; ++attempt) {
        if (attempt > 0)
            Sleep(in_use_retry_ms);
        report = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                             disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        code = report == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        if (!is_held_by_another_program(code))
            break;
    }
    // A device that may be written but not read is written as it is; a file on a disk that may not be read
    // is refused, as what it holds could not be kept.
    if (code == ERROR_ACCESS_DENIED) {
        HANDLE written_only = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                          disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (written_only != INVALID_HANDLE_VALUE && GetFileType(written_only) != FILE_TYPE_DISK)
            report = written_only;
        else if (written_only != INVALID_HANDLE_VALUE)
            CloseHandle(written_only);
    }
    if (report == INVALID_HANDLE_VALUE) {
        if (code == ERROR_FILE_NOT_FOUND && disposition == OPEN_EXISTING)
            return {no_file, 0};
        if (code == ERROR_ACCESS_DENIED && is_folder(name))
            return {no_file, EISDIR};
        return {no_file, error_of(code)};
    }
    return {opened(report), 0};
}

// Deletes the file `name`: ERROR_SUCCESS, or the error. A read-only one too, as POSIX removes it, where
// Windows refuses it as it is.
DWORD delete_file(const char* name)
{
    if (DeleteFileA(name))
        return ERROR_SUCCESS;
    DWORD code = GetLastError();
    DWORD attributes = GetFileAttributesA(name);
    if (code != ERROR_ACCESS_DENIED || attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY) ||
        attributes & FILE_ATTRIBUTE_DIRECTORY)
        return code;
    DWORD writable = attributes & ~FILE_ATTRIBUTE_READONLY;
    if (SetFileAttributesA(name, writable ? writable : FILE_ATTRIBUTE_NORMAL) && DeleteFileA(name))
        return ERROR_SUCCESS;
    // Left read-only where it stays after all, and told by its first refusal.
    SetFileAttributesA(name, attributes);
    return code;
}

// A file as Windows knows it apart from every other: its volume's serial number (0 where not known) and
// its identifier on that volume.
struct FileIdentity {
    ULONGLONG volume;
    FILE_ID_128 id;
};

// The identity of the file `handle` is open on, by its 128-bit identifier (Windows 8 on): the only one
// wine gives for a standard handle it inherited, with the volume unknown.
bool identity_by_id(HANDLE handle, FileIdentity& identity)
{
    FILE_ID_INFO info;
    if (!GetFileInformationByHandleEx(handle, FileIdInfo, &info, sizeof info))
        return false;
    identity = {info.VolumeSerialNumber, info.FileId};
    return true;
}

// The same by the 64-bit index of the file, which older Windows gives.
bool identity_by_index(HANDLE handle, FileIdentity& identity)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info))
        return false;
    identity = {info.dwVolumeSerialNumber, {}};
    std::memcpy(identity.id.Identifier, &info.nFileIndexLow, sizeof info.nFileIndexLow);
    std::memcpy(identity.id.Identifier + sizeof info.nFileIndexLow, &info.nFileIndexHigh, sizeof info.nFileIndexHigh);
    return true;
}

bool same_identity(const FileIdentity& a, const FileIdentity& b)
{
    return (a.volume == 0 || b.volume == 0 || a.volume == b.volume) &&
           std::memcmp(a.id.Identifier, b.id.Identifier, sizeof a.id.Identifier) == 0;
}

// Whether the handles `a` and `b` are open on one file, each known the same way (the two
// identifiers of one file differ on some file systems): 1 or 0, or -1 where either cannot be known (a
// console, a pipe).
int same_file(HANDLE a, HANDLE b)
{
    FileIdentity first;
    FileIdentity second;
    if (identity_by_id(a, first) && identity_by_id(b, second))
        return same_identity(first, second);
    if (identity_by_index(a, first) && identity_by_index(b, second))
        return same_identity(first, second);
    return -1;
}

// Whether a standard stream goes to the file `name` or comes from it, looked at without opening it
// for writing: error_standard_output, error_standard_error or error_standard_input, the first that
// applies; 0 for none, or where there is no such file.
int standard_stream_of(const char* name)
{
    // Opened for its attributes alone, which no sharing refuses: a report held elsewhere is still known.
    HANDLE report = CreateFileA(name, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (report == INVALID_HANDLE_VALUE)
        return 0;
    const std::pair<File, int> streams[] = {{standard_output, error_standard_output},
                                            {standard_error, error_standard_error},
                                            {standard_input, error_standard_input}};
    int found = 0;
    for (auto [stream, error] : streams) {
        HANDLE handle = handle_of(stream);
        if (handle && GetFileType(handle) == FILE_TYPE_DISK && same_file(handle, report) == 1) {
            found = error;
            break;
        }
    }
    CloseHandle(report);
    return found;
}

// Whether `name` is the last name of the file `file` is open on.
bool last_name_of(const char* name, File file)
{
    // A link under `name` is a name of its own, which a move replaces: not followed.
    HANDLE named = CreateFileA(name, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                               nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    FILE_STANDARD_INFO standard;
    bool last = same_file(named, handle_of(file)) == 1 &&
                GetFileInformationByHandleEx(named, FileStandardInfo, &standard, sizeof standard) &&
                standard.NumberOfLinks == 1;
    CloseHandle(named);
    return last;
}

// The error that creating a report in the current directory would meet, or 0.
int folder_error()
{
    // Windows tells whether a folder takes a new file only by making one: a file of this process's own,
    // hidden, which goes as it is closed (and with the process, if it ends first).
    char name[32] = "~report-check-";
    char* end = std::to_chars(name + 14, name + sizeof name - 1, GetCurrentProcessId()).ptr;
    *end = '\0';
    HANDLE probe = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        return code == ERROR_FILE_EXISTS ? 0 : error_of(code);
    }
    CloseHandle(probe);
    return 0;
}

}  // namespace

Opened open_report(const char* name, bool create)
{
    if (int stream = standard_stream_of(name); stream != 0)
        return {no_file, stream};
    Opened report = open_named(name, create ? OPEN_ALWAYS : OPEN_EXISTING);
    if (!create && report.file == no_file && report.error == 0)
        return {no_file, folder_error()};
    return report;
}

Moved read_report(File file, unsigned long long offset, char* buffer, std::size_t size)
{
    HANDLE report = handle_of(file);
    if (!report || GetFileType(report) != FILE_TYPE_DISK)
        return {0, 0};
    // Read at the offset the call names, the handle's own place (where the rows are written) left where
    // it was: a synchronous read at an offset moves it.
    LARGE_INTEGER none{};
    LARGE_INTEGER place{};
    if (!SetFilePointerEx(report, none, &place, FILE_CURRENT))
        return {0, error_of(GetLastError())};
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    DWORD code = ReadFile(report, buffer, call_size(size), &got, &at) ? ERROR_SUCCESS : GetLastError();
    SetFilePointerEx(report, place, nullptr, FILE_BEGIN);
    if (code == ERROR_HANDLE_EOF)
        return {0, 0};
    if (code != ERROR_SUCCESS)
        return {0, error_of(code)};
    return {got, 0};
}

Opened create_copy(const char* name, File like, const char* kept)
{
    for (const char* place : {kept, name}) {
        if (int stream = standard_stream_of(place); stream != 0)
            return {no_file, stream};
    }
    if (last_name_of(kept, like))
        return {no_file, error_report_itself};
    // A copy that an earlier run left, whatever it is, goes first: the new one is made afresh, and what
    // stands in its place is never written through.
    DWORD removed = delete_file(name);
    // The copy is hidden where the report is.
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    BY_HANDLE_FILE_INFORMATION report;
    if (GetFileInformationByHandle(handle_of(like), &report) && report.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)
        attributes = FILE_ATTRIBUTE_HIDDEN;
    HANDLE copy = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                              attributes | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (copy == INVALID_HANDLE_VALUE) {
        DWORD code = GetLastError();
        if (is_folder(name))
            return {no_file, EISDIR};
        // Still there: the error is why it could not be removed.
        if ((code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) && removed != ERROR_SUCCESS &&
            removed != ERROR_FILE_NOT_FOUND)
            code = removed;
        return {no_file, error_of(code)};
    }
    return {opened(copy), 0};
}

int sync_file(File file)
{
    // Only a file on a disk has anything to reach it: FlushFileBuffers on a pipe waits for its reader.
    HANDLE handle = handle_of(file);
    if (!handle || GetFileType(handle) != FILE_TYPE_DISK)
        return 0;
    return FlushFileBuffers(handle) ? 0 : error_of(GetLastError());
}

int replace_file(const char* from, const char* to)
{
    DWORD code = ERROR_SUCCESS;
    for (int attempt = 0; attempt <= in_use_retries; ++attempt) {
        if (attempt > 0)
            Sleep(in_use_retry_ms);
        // Written through: the folder's new entry is on the disk when the call returns.
        if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        code = GetLastError();
        if (code == ERROR_ACCESS_DENIED && is_folder(to))
            return EISDIR;
        // Windows refuses to replace a file that another program holds open without letting it be deleted
        // (a spreadsheet showing it) as it refuses one that may not be deleted: both are tried again.
        if (!is_held_by_another_program(code) && code != ERROR_ACCESS_DENIED)
            break;
    }
    // Still refused: held by another program only where a handle that asks to delete it is refused for
    // its sharing.
    if (code == ERROR_ACCESS_DENIED) {
        HANDLE target = CreateFileA(to, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (target == INVALID_HANDLE_VALUE)
            return GetLastError() == ERROR_SHARING_VIOLATION ? error_open_elsewhere : EACCES;
        CloseHandle(target);
    }
    return error_of(code);
}

int remove_file(const char* name)
{
    if (int stream = standard_stream_of(name); stream != 0)
        return stream;
    DWORD code = delete_file(name);
    if (code == ERROR_SUCCESS || code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND)
        return 0;
    if (code == ERROR_ACCESS_DENIED && is_folder(name))
        return EISDIR;
    return error_of(code);
}

int empty_report(File file)
{
    HANDLE report = handle_of(file);
    if (GetFileType(report) != FILE_TYPE_DISK)
        return 0;
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(report, start, nullptr, FILE_BEGIN) || !SetEndOfFile(report))
        return error_of(GetLastError());
    return 0;
}

int close_report(File file)
{
    // Others may delete the report while it is written (its sharing lets them): it then goes when it is
    // closed, with everything written to it.
    HANDLE report = handle_of(file);
    FILE_STANDARD_INFO standard;
    bool removed = GetFileInformationByHandleEx(report, FileStandardInfo, &standard, sizeof standard) &&
                   standard.DeletePending;
    if (!CloseHandle(report))
        return error_of(GetLastError());
    return removed ? error_removed : 0;
}

int stop_signal() noexcept
{
    return stop_seen.load();
}

void end_by_stop(int)
{
    // As Windows' own handler ends a program at every console event, a closed window too.
    ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT));
}

const char* native_help_option() noexcept
{
    return "/?";
}

bool is_terminal(File file)
{
    // A standard stream stays what it is for the whole run: asked once.
    int stream = file.standard_stream();
    if (stream >= 0 && terminal[stream] >= 0)
        return terminal[stream] == 1;
    HANDLE handle = handle_of(file);
    DWORD mode;
    bool console = handle && GetConsoleMode(handle, &mode);
    if (stream >= 0)
        terminal[stream] = console;
    return console;
}

bool input_is_file()
{
    HANDLE handle = handle_of(standard_input);
    return handle && GetFileType(handle) == FILE_TYPE_DISK;
}

bool outputs_shared()
{
    HANDLE output = handle_of(standard_output);
    HANDLE error = handle_of(standard_error);
    if (!output || !error)
        return false;
    // A console or a pipe, which has no identity of a file: taken as one.
    return same_file(output, error) != 0;
}

bool started_from_explorer()
{
    // A double-click has Explorer start the program; cmd, PowerShell, a pipe's other end or wine's own
    // launcher are anything else. The parent is known by its id alone, which Windows may have given to
    // another process since the parent ended; but Explorer keeps running once it has started a program.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W entry;
    bool explorer = find_process(snapshot, GetCurrentProcessId(), entry) &&
                    find_process(snapshot, entry.th32ParentProcessID, entry) &&
                    CompareStringOrdinal(entry.szExeFile, -1, L"explorer.exe", -1, TRUE) == CSTR_EQUAL;
    CloseHandle(snapshot);
    return explorer;
}

int wait_for_enter()
{
    HANDLE input = handle_of(standard_input);
    if (!input || !console::is_input())
        return 0;
    if (stop_come_told())
        return error_stopped;
    set_waiting(true);
    int error = console::wait_for_enter(input);
    set_waiting(false);
    return error;
}

}  // namespace os
