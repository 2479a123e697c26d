#include "error_text.h"

#include <cerrno>
#include <charconv>  // std::to_chars

#include "system.h"

namespace {

struct Words {
    int error;
    const char* words;
};

// Each error as the C library of a POSIX system words it, the words the programs' users have met.
constexpr Words table[] = {
    {os::error_open_elsewhere, "it is open in another program"},
    {os::error_standard_output, "standard output goes to it"},
    {os::error_standard_error, "standard error goes to it"},
    {os::error_standard_input, "standard input comes from it"},
    {os::error_stopped, "Interrupted system call"},
    {os::error_report_itself, "it is the report itself"},
    {EPERM, "Operation not permitted"},
    {ENOENT, "No such file or directory"},
    {EIO, "Input/output error"},
    {ENXIO, "No such device or address"},
    {EBADF, "Bad file descriptor"},
    {ENOMEM, "Cannot allocate memory"},
    {EACCES, "Permission denied"},
    {EBUSY, "Device or resource busy"},
    {EEXIST, "File exists"},
    {ENOTDIR, "Not a directory"},
    {EISDIR, "Is a directory"},
    {EINVAL, "Invalid argument"},
    {ENFILE, "Too many open files in system"},
    {EMFILE, "Too many open files"},
    {ETXTBSY, "Text file busy"},
    {EFBIG, "File too large"},
    {ENOSPC, "No space left on device"},
    {ENOBUFS, "No buffer space available"},
    {ESPIPE, "Illegal seek"},
    {EROFS, "Read-only file system"},
    {EPIPE, "Broken pipe"},
    {ENAMETOOLONG, "File name too long"},
    {ENOLCK, "No locks available"},
    {ELOOP, "Too many levels of symbolic links"},
#ifdef EDQUOT
    {EDQUOT, "Disk quota exceeded"},
#endif
};

}  // namespace

const char* error_text(int error) noexcept
{
    for (const Words& entry : table) {
        if (entry.error == error)
            return entry.words;
    }
    // Kept for the one warning that shows it.
    static char unknown[32] = "Unknown error ";
    constexpr std::size_t lead = sizeof "Unknown error " - 1;
    *std::to_chars(unknown + lead, unknown + sizeof unknown - 1, error).ptr = '\0';
    return unknown;
}
