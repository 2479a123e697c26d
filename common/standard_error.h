#pragma once

// Standard error, the one way to it: a warning for each failure, which makes the exit status 1, and a note
// for every other line (on an answer, a limit of the dialogue, the end of input, the earlier report kept,
// a report made after all, the reminder after the closing lines). Each is one line that begins with the
// program's name and ": ", then, for a note on an answer, "line N: ", N the line of input the answer began
// on. Among the outputs, what leaves when is the order of flush_output (outputs.h).

#include <concepts>  // std::convertible_to
#include <cstddef>
#include <initializer_list>
#include <string_view>

// A piece of a line: a text as it stands, bytes that a user gave shown as escape_for_terminal shows them,
// an answer shown as a note shows one, or a count in decimal.
class Part {
public:
    enum class Kind { text, shown, answer, count };

    // A text as it stands: a literal, a string, or a view of one.
    template <typename Text>
        requires std::convertible_to<const Text&, std::string_view>
    constexpr Part(const Text& text) noexcept : kind_(Kind::text), bytes_(text)
    {
    }
    // A part of the kind `kind`: of the bytes `bytes`, or of the count `count`.
    constexpr Part(Kind kind, std::string_view bytes, std::size_t count = 0) noexcept
        : kind_(kind), bytes_(bytes), count_(count)
    {
    }

    Kind kind() const noexcept { return kind_; }
    std::string_view bytes() const noexcept { return bytes_; }
    std::size_t count() const noexcept { return count_; }

private:
    Kind kind_;
    std::string_view bytes_;
    std::size_t count_ = 0;
};

// The bytes `given`, whole, however many, each shown as escape_for_terminal shows it: a terminal could
// take raw control bytes for commands of its own.
constexpr Part shown(std::string_view given) noexcept
{
    return {Part::Kind::shown, given};
}

// The answer `answer` as a note shows one: in quotes, as its first answer_bytes_shown bytes at most, less a
// UTF-8 character that the cut would split, shown as escape_for_terminal shows them.
constexpr Part shown_answer(std::string_view answer) noexcept
{
    return {Part::Kind::answer, answer};
}

// The count `value` in decimal.
constexpr Part count(std::size_t value) noexcept
{
    return {Part::Kind::count, {}, value};
}

// When a note leaves, where standard error is a file of its own: there no order between it and the
// console shows. Where the two share one file, every line goes out at once after what the outputs hold,
// so that it stands after the text it is about.
enum class Send {
    // With the console's next block, before a wait for input, or at the end, so that many notes cost few
    // writes (the first note writes out what the outputs hold before it, so that a console that cannot
    // be written is told ahead of every note).
    held,
    // At once, ahead of the console's text held, so that a stop signal that gives that text up cannot take
    // the note with it.
    at_once,
    // At once, after what the outputs hold, as a warning.
    after_outputs,
};

// The line that a note names none of.
inline constexpr std::size_t no_line = 0;

// Starts standard error afresh for the program called `name`: no failure, no note yet.
void start_standard_error(const char* name);

// Warns of a failure in the line of `parts`, and makes the exit status 1. What the outputs hold goes out
// first, so that the warning comes after the dialogue before it; when standard error and standard output
// are terminals, it starts on a line of its own if the console's last line has not been ended.
void warn(std::initializer_list<Part> parts);

// Notes the line of `parts`, on the answer begun on input line `line` or on none (no_line), leaving the
// exit status as it is; `send` says when it leaves.
void note(std::size_t line, std::initializer_list<Part> parts, Send send = Send::held);

// Takes back the failure of one warning that has proved none: a report that could not be made as the run
// started, made after all, holds every row.
void withdraw_failure() noexcept;

// Returns the exit status that the warnings make: 1 after any failure not withdrawn, else 0.
int exit_status() noexcept;
