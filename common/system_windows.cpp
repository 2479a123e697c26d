// The operating system on Windows: the three standard handles and report files, used through the Win32
// calls themselves. No run-time library stands between: nothing translates a byte of a pipe or a file on
// the way (the streams are binary, as on POSIX), and every error is taken from GetLastError where it
// arises and told as the errno value that a POSIX system gives for the same condition, with the same text.
//
// A console is the exception: it is read and written in UTF-16, in a file of its own
// (system_windows_console.cpp).
//
// A File names a standard stream by its number, as its handle is taken only at start-up, and a report by
// its handle.

#include "system.h"

#include <cerrno>
#include <charconv>     // std::to_chars
#include <utility>      // std::pair
#include <type_traits>  // std::is_same_v

#include "system_windows_console.h"

#include <tlhelp32.h>  // the list of processes, to find the one that started this one

namespace os {

static_assert(std::is_same_v<File::Native, HANDLE>, "a File holds a report's handle as it is");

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
    return stream >= 0 ? standard_handles[stream] : file.native();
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
};

// Ends the program at Ctrl-C or Ctrl-Break as Windows' own handler does, with the status it gives (wine's
// own handler gives 0): every row already written stays in the report, and a student not finished has
// none. A program started with Ctrl-C ignored is not called for it.
BOOL WINAPI stop_at_ctrl_c(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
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
    SetConsoleCtrlHandler(stop_at_ctrl_c, TRUE);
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

Moved read_input(char* buffer, std::size_t size)
{
    HANDLE input = handle_of(standard_input);
    if (!input)
        return {0, 0};
    if (console::is_input())
        return console::read_input(input, buffer, size);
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

int wait_for_input()
{
    HANDLE input = handle_of(standard_input);
    if (!input)
        return 0;
    // Only a pipe left non-blocking has nothing yet, and no handle tells when a pipe has something: it is
    // looked into again a little later, until a byte has come or the writer has gone.
    if (GetFileType(input) == FILE_TYPE_PIPE) {
        for (;;) {
            DWORD available = 0;
            if (!PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr)) {
                // The writer gone: the read that follows meets the end. A pipe that cannot be looked
                // into: the read is tried again, a little later rather than at once.
                if (GetLastError() != ERROR_BROKEN_PIPE)
                    Sleep(10);
                return 0;
            }
            if (available > 0)
                return 0;
            Sleep(10);
        }
    }
    Sleep(10);
    return 0;
}

Moved write(File file, const char* bytes, std::size_t size)
{
    HANDLE output = handle_of(file);
    if (!output) {
        if (file == standard_error)
            return {size, 0};
        return {0, EBADF};
    }
    int stream = file.standard_stream();
    if (stream >= 0 && console::is_output(stream))
        return console::write(output, stream, bytes, size);
    DWORD put = 0;
    if (!WriteFile(output, bytes, call_size(size), &put, nullptr))
        return {0, error_of(GetLastError())};
    // A pipe left non-blocking takes nothing while it is full.
    if (put == 0)
        return {0, EAGAIN};
    return {put, 0};
}

int wait_for_output(File)
{
    // Nothing tells when a full pipe has room again: it is tried again a little later.
    Sleep(10);
    return 0;
}

namespace {

// Opens the report `name` for writing, as `disposition` says: OPEN_ALWAYS, creating it where it is missing,
// or OPEN_EXISTING, where a missing one is no_file and 0. Emptied when `emptied`.
Opened open_report(const char* name, DWORD disposition, bool emptied)
{
    // Named by its bytes, as given: no conversion of the name. Others may read it, or delete it, while it
    // is written. An existing file is opened and emptied, as on POSIX, rather than replaced: it keeps its
    // attributes (a hidden one stays hidden, where replacing it would be refused), and a device, which
    // cannot be emptied, is written as it is.
    HANDLE report = INVALID_HANDLE_VALUE;
    DWORD code = ERROR_SUCCESS;
    for (int attempt = 0; attempt <= in_use_retries; ++attempt) {
        if (attempt > 0)
            Sleep(in_use_retry_ms);
        report = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, disposition,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        code = report == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
        // Virus scanners and indexers hold a file only for a moment.
        if (code != ERROR_SHARING_VIOLATION && code != ERROR_LOCK_VIOLATION)
            break;
    }
    if (report == INVALID_HANDLE_VALUE) {
        if (code == ERROR_FILE_NOT_FOUND && disposition == OPEN_EXISTING)
            return {no_file, 0};
        // Windows refuses to write a directory as it refuses a read-only file; POSIX tells them apart.
        if (code == ERROR_ACCESS_DENIED) {
            DWORD attributes = GetFileAttributesA(name);
            if (attributes != INVALID_FILE_ATTRIBUTES && attributes & FILE_ATTRIBUTE_DIRECTORY)
                return {no_file, EISDIR};
        }
        return {no_file, error_of(code)};
    }
    if (emptied && GetFileType(report) == FILE_TYPE_DISK && !SetEndOfFile(report)) {
        int error = error_of(GetLastError());
        CloseHandle(report);
        return {no_file, error};
    }
    return {File::opened(report), 0};
}

// Tells whether two handles' files are one: the same volume and the same index of the file.
bool same_file(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b)
{
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

}  // namespace

Opened create_report(const char* name)
{
    return open_report(name, OPEN_ALWAYS, true);
}

Opened hold_report(const char* name)
{
    return open_report(name, OPEN_EXISTING, false);
}

int standard_stream_of(const char* name)
{
    // Opened for its attributes alone, which no sharing refuses: a report held elsewhere is still known.
    HANDLE report = CreateFileA(name, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (report == INVALID_HANDLE_VALUE)
        return 0;
    BY_HANDLE_FILE_INFORMATION file;
    bool known = GetFileInformationByHandle(report, &file);
    CloseHandle(report);
    if (!known)
        return 0;
    const std::pair<File, int> streams[] = {{standard_output, error_standard_output},
                                            {standard_error, error_standard_error},
                                            {standard_input, error_standard_input}};
    for (auto [stream, error] : streams) {
        HANDLE handle = handle_of(stream);
        BY_HANDLE_FILE_INFORMATION status;
        if (handle && GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &status) &&
            same_file(status, file))
            return error;
    }
    return 0;
}

int check_report_folder()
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
    return 0;
}

void end_by_stop(int)
{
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
    // Two handles to one file are told apart from two files by the volume and the index of the file.
    BY_HANDLE_FILE_INFORMATION output;
    BY_HANDLE_FILE_INFORMATION error;
    HANDLE output_handle = handle_of(standard_output);
    HANDLE error_handle = handle_of(standard_error);
    if (!output_handle || !error_handle)
        return false;
    if (!GetFileInformationByHandle(output_handle, &output) || !GetFileInformationByHandle(error_handle, &error))
        return true;  // a console or a pipe, which has no such information: taken as one
    return same_file(output, error);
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
    return console::wait_for_enter(input);
}

}  // namespace os
