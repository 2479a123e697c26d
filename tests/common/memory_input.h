#pragma once

// Test helpers: bytes served to the code under test as a file descriptor, and output read back from one.

#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

// A file descriptor that reads `bytes` from the start.
inline int descriptor_holding(std::string_view bytes)
{
    int fd = memfd_create("answers", 0);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        return -1;
    ::lseek(fd, 0, SEEK_SET);
    return fd;
}

// Everything written to `fd` so far, from its start.
inline std::string contents_of(int fd)
{
    std::string all;
    char chunk[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;)
        all.append(chunk, static_cast<std::size_t>(got));
    return all;
}
