#include "notes.h"

#include <algorithm>  // std::min
#include <charconv>   // std::to_chars
#include <cstdint>
#include <cstring>    // std::memcpy
#include <iterator>   // std::end

#include "shown.h"
#include "utf8.h"
#include "warnings.h"

namespace {

constexpr std::size_t most_shown = shown_answer_size / most_shown_per_byte;

// Room for the decimal text of any size.
constexpr std::size_t decimal_size = 24;

// Writes `answer` at `out` as a note shows it: its first most_shown bytes, less a character the cut would
// split, printable ASCII (the most common) copied as it stands and from the first byte that is not, as
// show_bytes shows it. Returns how many bytes it wrote.
std::size_t show_answer_at(std::string_view answer, char* out) noexcept
{
    if (answer.size() > most_shown)
        answer = answer.substr(0, utf8_cut(answer.substr(0, most_shown), answer.substr(most_shown)));
    std::size_t plain = 0;
    for (; plain < answer.size() && is_printable_ascii(answer[plain]); ++plain)
        out[plain] = answer[plain];
    if (plain == answer.size())
        return plain;
    return plain + show_bytes(answer.substr(plain), out + plain);
}

// The line of a note, put together in one piece from the program's name to its line feed, so that it
// goes to standard error as one text: the texts copied in, the numbers and the answers shown written in
// place.
class NoteText {
public:
    NoteText() noexcept { *this << warning_name().substr(0, most_name) << ": "; }

    // Appends a text whose length is known where it is written.
    template <std::size_t size>
    NoteText& operator<<(const char (&text)[size]) noexcept
    {
        std::memcpy(at_, text, size - 1);
        at_ += size - 1;
        return *this;
    }
    // Appends a text, as much of it as the room left holds (a value or a limit's words, always short).
    NoteText& operator<<(std::string_view text) noexcept
    {
        std::size_t size = std::min(text.size(), static_cast<std::size_t>(std::end(text_) - at_));
        std::memcpy(at_, text.data(), size);
        at_ += size;
        return *this;
    }
    // Appends `number` in decimal.
    NoteText& decimal(std::size_t number) noexcept
    {
        // As 32 bits where it fits, std::to_chars's shorter path.
        if (number <= UINT32_MAX)
            at_ = std::to_chars(at_, at_ + decimal_size, static_cast<std::uint32_t>(number)).ptr;
        else
            at_ = std::to_chars(at_, at_ + decimal_size, number).ptr;
        return *this;
    }
    // Appends `answer` as shown_answer shows it.
    NoteText& shown(std::string_view answer) noexcept
    {
        at_ += show_answer_at(answer, at_);
        return *this;
    }
    // Ends the line and tells it.
    void tell() noexcept
    {
        *this << "\n";
        note_line({text_, static_cast<std::size_t>(at_ - text_)});
    }

private:
    // Room for the longest note: the program's name (as much of it as a note shows), two answers shown,
    // two numbers and the texts around them.
    static constexpr std::size_t most_name = 64;
    char text_[most_name + 2 * shown_answer_size + 2 * decimal_size + 64];
    char* at_ = text_;
};

}  // namespace

std::string_view shown_answer(std::string_view answer, char (&shown)[shown_answer_size]) noexcept
{
    return {shown, show_answer_at(answer, shown)};
}

void note_not_a_number(std::size_t line, std::string_view answer)
{
    NoteText text;
    text << "line ";
    text.decimal(line) << ": '";
    text.shown(answer) << "' is not a number";
    text.tell();
}

void note_read_as(std::size_t line, std::string_view answer, std::string_view value)
{
    NoteText text;
    text << "line ";
    text.decimal(line) << ": '";
    text.shown(answer) << "' read as " << value;
    text.tell();
}

void note_cut(std::size_t line, std::string_view answer, std::string_view kept)
{
    NoteText text;
    text << "line ";
    text.decimal(line) << ": '";
    text.shown(answer) << "' cut to ";
    text.decimal(kept.size()) << " bytes: '";
    text.shown(kept) << "'";
    text.tell();
}

void note_limit(std::size_t line, std::string_view reached)
{
    NoteText text;
    text << "line ";
    text.decimal(line) << ": " << reached;
    text.tell();
}
