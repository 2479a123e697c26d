#pragma once

#include <cstddef>
#include <cstring>  // std::memchr

// Where the input typed on a Windows console ends: at a line of Ctrl-Z alone, which its user types (then
// Enter) to end the input, as the end of a file ends it. Only a console's input ends so; on a pipe or in
// a file that byte is part of an answer like any other.
class ConsoleEnd {
public:
    static constexpr char key = '\x1a';  // Ctrl-Z

    // Tells how many of `size` bytes, just read from the console, come before a line of Ctrl-Z alone: all
    // of them when there is none. From that line on, the input has ended.
    std::size_t before_end(const char* bytes, std::size_t size) noexcept
    {
        std::size_t at = 0;
        while (at < size) {
            if (at_line_start_ && bytes[at] == key && ends_line(bytes, at + 1, size)) {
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

    // Tells whether a line of Ctrl-Z alone has come.
    bool ended() const noexcept { return ended_; }

private:
    // Enter ends a console line with carriage return and line feed; a line feed alone is taken as well.
    static bool ends_line(const char* bytes, std::size_t at, std::size_t size) noexcept
    {
        if (at < size && bytes[at] == '\r')
            ++at;
        return at < size && bytes[at] == '\n';
    }

    bool at_line_start_ = true;
    bool ended_ = false;
};
