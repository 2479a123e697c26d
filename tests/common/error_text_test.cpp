// The platform's own system (not the fake one): its warnings give each error in the words of the golden
// files, which are the same for every platform.

#include <cerrno>
#include <gtest/gtest.h>
#include <string>

#include "system.h"

namespace {

struct Text {
    int error;
    const char* text;
};

const Text texts[] = {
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
    {os::file_in_use, "it is open in another program"},
};

TEST(ErrorText, IsTheTextOfTheGoldenFiles)
{
    for (const Text& t : texts)
        EXPECT_EQ(std::string(os::error_text(t.error)), t.text) << "errno " << t.error;
}

}  // namespace
