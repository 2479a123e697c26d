// The warnings give each error in the project's own words, the words of the golden files, which are the
// same for every platform and C library.

#include "error_text.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>

#include "system.h"

namespace {

struct Words {
    int error;
    const char* words;
};

const Words cases[] = {
    {EACCES, "Permission denied"},
    {EISDIR, "Is a directory"},
    {ENOSPC, "No space left on device"},
    {EFBIG, "File too large"},
    {EPIPE, "Broken pipe"},
    {EIO, "Input/output error"},
    {EBADF, "Bad file descriptor"},
    {ENXIO, "No such device or address"},
    {ENOENT, "No such file or directory"},
    {EROFS, "Read-only file system"},
    {EMFILE, "Too many open files"},
    {ENOBUFS, "No buffer space available"},
    {os::error_open_elsewhere, "it is open in another program"},
    {os::error_standard_output, "standard output goes to it"},
    {os::error_standard_error, "standard error goes to it"},
    {os::error_standard_input, "standard input comes from it"},
    // An error no program expects is told by its number.
    {123456, "Unknown error 123456"},
    {-9, "Unknown error -9"},
};

TEST(ErrorText, AreTheWordsOfTheGoldenFiles)
{
    for (const Words& c : cases)
        EXPECT_EQ(std::string(error_text(c.error)), c.words) << "error " << c.error;
}

}  // namespace
