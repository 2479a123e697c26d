#pragma once

// How a system makes a read or a write whole for its callers, out of the platform's own calls that each
// make one attempt: an interruption is made again, a write that moved part of its bytes goes on with the
// rest, and a stream that is not ready (EAGAIN) is waited for. A stop signal that has come gives the call
// up instead (error_stopped), where a stop ends it. Seen by the systems alone: each platform's, and the
// tests' one, which so meets its faults as the platform's meets the real ones.

#include <cerrno>
#include <cstddef>

#include "system.h"

namespace os::retry {

// What an interruption, or a wait's result, leaves of `error` for a call that a stop ends where `stops`:
// 0 to make the call again.
inline int after_interruption(int error, bool stops) noexcept
{
    if (error != EINTR)
        return error;
    return stops && stop_signal() != 0 ? error_stopped : 0;
}

// Reads by `read_once` (one attempt: Moved, as the platform gave it), waiting by `wait` (0, or the error)
// while nothing has come; what the first read that moves anything gave, the end, or the error.
template <typename Read, typename Wait>
Moved read(Read read_once, Wait wait)
{
    for (;;) {
        Moved got = read_once();
        if (got.bytes > 0 || got.error == 0)
            return got;
        int error = got.error == EAGAIN ? wait() : got.error;
        error = after_interruption(error, true);
        if (error != 0)
            return {0, error};
    }
}

// Writes the `size` bytes of `bytes` by `write_once` (one attempt, of the bytes given: Moved), waiting by
// `wait` (0, or the error) while the file takes no more; 0, or the error. A stop ends it where `stops`:
// the write of a file goes on through one, and what it moved counts.
template <typename Write, typename Wait>
int write(Write write_once, Wait wait, const char* bytes, std::size_t size, bool stops)
{
    while (size > 0) {
        Moved wrote = write_once(bytes, size);
        bytes += wrote.bytes;
        size -= wrote.bytes;
        if (wrote.bytes > 0)
            continue;
        // A write that moves nothing and tells nothing would be tried without end.
        int error = wrote.error == 0 ? EIO : wrote.error;
        if (error == EAGAIN)
            error = wait();
        error = after_interruption(error, stops);
        if (error != 0)
            return error;
    }
    return 0;
}

}  // namespace os::retry
