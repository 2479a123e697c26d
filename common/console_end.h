#pragma once

#include <cstddef>
#include <cstring>  // std::memchr

// Where the input typed on a Windows console ends: at a line that begins with Ctrl-Z, which its user types
// (then Enter) to end the input, as the end of a file ends it; the rest of that line is dropped. Only a
// console's input ends so; elsewhere on a line, in a pipe or in a file, that byte is part of an answer
// like any other.
class ConsoleEnd {
public:
    static constexpr char key = '\x1a';  // Ctrl-Z

    // How many of `size` bytes, just read from the console, come before a line that begins with
    // Ctrl-Z: all of them when there is none. From that line on, the input has ended.
    std::size_t before_end(const char* bytes, std::size_t size) noexcept
    {
        std::size_t at = 0;
        while (at < size) {
            if (at_line_start_ && bytes[at] == key) {
                ended_ = true;
                return at;
            }
            const void* line_feed = std::memchr(bytes + at, '\n', size - at);
            at_line_start_ = line_feed != nullptr;
            if (!line_feed)
                break;
            at = static_cast<std::size_t>(static_cast<const char*>(line_feed) - bytes) + 1;
        }
        return size;
    }

    // Whether a line that begins with Ctrl-Z has come.
    bool ended() const noexcept { return ended_; }

private:
    bool at_line_start_ = true;
    bool ended_ = false;
};
