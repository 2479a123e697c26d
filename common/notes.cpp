#include "notes.h"

#include <algorithm>  // std::min
#include <charconv>   // std::to_chars
#include <cstring>    // std::memcpy

#include "escape.h"
#include "utf8.h"
#include "warnings.h"

namespace {

// A note's line, put together in one buffer from the program's name to its line feed and told whole.
class NoteLine {
public:
    // Begins the note on the answer of input line `line`, or of none.
    explicit NoteLine(std::size_t line) noexcept
    {
        text(warning_name().substr(0, most_name)).text(": ");
        if (line != 0)
            text("line ").number(line).text(": ");
    }

    // Appends `part`, as much of it as the room left holds.
    NoteLine& text(std::string_view part) noexcept
    {
        std::size_t size = std::min(part.size(), room());
        // An empty part may point at nothing, which memcpy may not be given.
        if (size > 0)
            std::memcpy(at_, part.data(), size);
        at_ += size;
        return *this;
    }
    // Appends `value` in decimal.
    NoteLine& number(std::size_t value) noexcept
    {
        at_ = std::to_chars(at_, at_ + room(), value).ptr;
        return *this;
    }
    // Appends `answer` in quotes, as a note shows it.
    NoteLine& answer(std::string_view answer) noexcept
    {
        if (answer.size() > answer_bytes_shown)
            answer = answer.substr(0, utf8_cut(answer.substr(0, answer_bytes_shown), answer.substr(answer_bytes_shown)));
        text("'");
        at_ += escape_for_terminal(answer, at_);
        return text("'");
    }
    // Ends the line and tells it.
    void tell()
    {
        text("\n");
        note_line({line_, static_cast<std::size_t>(at_ - line_)});
    }

private:
    std::size_t room() const noexcept { return static_cast<std::size_t>(line_ + sizeof line_ - at_); }

    // Room for the longest note: the program's name (as much of it as a note shows), two answers shown
    // in full, two numbers and the texts around them.
    static constexpr std::size_t most_name = 64;
    char line_[most_name + 2 * most_shown_per_byte * answer_bytes_shown + 2 * 24 + 64];
    char* at_ = line_;
};

}  // namespace

void note_not_a_number(std::size_t line, std::string_view answer)
{
    NoteLine(line).answer(answer).text(" is not a number").tell();
}

void note_read_as(std::size_t line, std::string_view answer, std::string_view value, std::string_view after)
{
    NoteLine(line).answer(answer).text(" read as ").text(value).text(after).tell();
}

void note_answer(std::size_t line, std::string_view answer, std::string_view said)
{
    NoteLine(line).answer(answer).text(" ").text(said).tell();
}

void note_cut(std::size_t line, std::string_view answer, std::string_view kept)
{
    NoteLine(line).answer(answer).text(" cut to ").number(kept.size()).text(" bytes: ").answer(kept).tell();
}

void note_not_utf8(std::size_t line, std::string_view kept)
{
    NoteLine(line).answer(kept).text(" is not UTF-8 text; its bytes are kept as they are").tell();
}

void note_formula(std::size_t line, std::string_view kept)
{
    NoteLine(line)
        .answer(kept)
        .text(" begins with '")
        .text(kept.substr(0, 1))
        .text("': a spreadsheet may read it as a formula")
        .tell();
}

void note_ended_at(std::size_t line, std::string_view question, std::size_t number, std::size_t held,
                   std::string_view one, std::string_view many)
{
    NoteLine note(line);
    note.text("the input ended at ").text(question).text(" no. ").number(number);
    note.text(" of the student begun here; the row holds ");
    if (held == 0)
        note.text("no ").text(one);
    else
        note.number(held).text(" ").text(held == 1 ? one : many);
    note.tell();
}

void note_limit(std::size_t line, std::string_view reached)
{
    NoteLine(line).text(reached).tell();
}
