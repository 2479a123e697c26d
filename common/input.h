#pragma once

#include <cstddef>

#include "parse.h"
#include "source.h"
#include "types.h"

// The console input: answers read one word, number or character at a time from standard input, leaving
// the rest of each line for the next read. Each read finds its answer whole in the buffer, then parses it
// once; only an answer longer than the buffer is taken a piece at a time.
class Input {
public:
    Input() noexcept = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Starts reading afresh, nothing held and the end not met, telling `hooks` what happens.
    void start(InputHooks hooks = {}) noexcept;

    // Reads one word into `field` of `capacity` bytes, the terminating zero included. Characters that do
    // not fit are read and dropped. At the end of input the field is left empty.
    Read read(char* field, std::size_t capacity);
    template <std::size_t capacity>
    Read read(char (&field)[capacity])
    {
        return read(field, capacity);
    }
    // Reads one integer: optional sign, base from its first digits, 32-bit wrap-around, low 16 bits kept.
    Read read(integer& value);
    // Reads one real: [sign] digits [. digits] [e [sign] digits], rounded to single precision, held
    // within the single-precision range.
    Read read(real& value);
    // Reads the next character that is not whitespace, as soon as it has come.
    Read read(char& value);

    // Consumes the rest of the line through its line feed. Returns false if the end of input came first.
    bool discard_line() { return source_.discard_line(); }
    // Reads on to the end of the malformed number just read (the next whitespace, or its first
    // AnswerText::most bytes) and returns it with its line; the rest of its line is left. Once returned, or
    // when no number had begun, the line is 0 and the text empty.
    AnswerText take_rejected() { return source_.answer_text(true); }
    // Tells how the last answer read was taken.
    Taken taken() const noexcept { return taken_; }
    // Returns the last answer read, taken otherwise than typed: a word as it came before its cut, or a
    // number from its start to the next whitespace, looked at (reading ahead as far as that takes) but not
    // consumed, as its rest is the next answer. It is returned once; after that, and for an answer taken
    // as typed, the line is 0 and the text empty.
    AnswerText taken_answer() { return taken_ == Taken::as_typed ? AnswerText{0, 0, {}} : source_.answer_text(false); }
    // Tells whether there is news since the last read began, in one look: an error that ended the input,
    // or an answer begun on the line of the one before it.
    bool has_news() const noexcept { return source_.has_news(); }
    // Returns, once, whether the last answer read began on the line that the answer before it began on,
    // and no answer from that line has been returned by shared_answer() yet.
    bool take_shared() noexcept { return source_.take_shared() && source_.answer_line() != shared_told_; }
    // Returns the last answer read as far as the read consumed it, reading nothing ahead (a character
    // taken at once is its byte alone), and counts its line as told for take_shared().
    AnswerText shared_answer() noexcept
    {
        shared_told_ = source_.answer_line();
        return source_.taken_text();
    }
    // Tells whether a word that is not UTF-8 text has been told in this run, and counts one as told.
    bool not_utf8_told() const noexcept { return not_utf8_told_; }
    void count_not_utf8_told() noexcept { not_utf8_told_ = true; }
    // Returns the next answer that no read has taken, as TextSource::unread_answer() does.
    AnswerText unread_answer() { return source_.unread_answer(); }
    // Tells how many bytes the field of the last word read kept, and whether they are all ASCII.
    std::size_t kept_size() const noexcept { return kept_size_; }
    bool kept_ascii() const noexcept { return kept_ascii_; }
    // Tells the line of input that the last answer read began on, from 1; 0 before any.
    std::size_t answer_line() const noexcept { return source_.answer_line(); }
    // Tells whether an error that ended the input is waiting to be taken.
    bool has_error() const noexcept { return source_.has_error(); }
    // Returns the error that ended the input, once; 0 when there was none or it was taken already.
    int take_error() noexcept { return source_.take_error(); }

private:
    // Takes what `parsed` made of the answer: consumes its bytes, and stores its value when it is one.
    template <typename Value>
    Read take(const Parsed<Value>& parsed, Value& value) noexcept
    {
        source_.consume(parsed.size);
        taken_ = parsed.taken;
        if (parsed.read == Read::answered)
            value = parsed.value;
        return parsed.read;
    }
    // Reads a number: finds its answer whole, parses it once with `parse`, and only where the answer is
    // longer than the buffer holds and the number runs to its end goes on with `read_long`.
    template <typename Value, typename Parse>
    Read read_number(Value& value, Parse parse, Parsed<Value> (Input::*read_long)(std::string_view))
    {
        taken_ = Taken::as_typed;
        if (!source_.skip_whitespace())
            return Read::ended;
        std::string_view answer = source_.find_answer();
        Parsed<Value> parsed = parse(answer);
        if (answer.size() >= TextSource::most_held && parsed.size == answer.size())
            parsed = (this->*read_long)(answer);
        return take(parsed, value);
    }
    // The answers longer than the buffer, of which `first` is what it holds.
    Parsed<integer> read_long_integer(std::string_view first);
    Parsed<real> read_long_real(std::string_view first);

    TextSource source_;
    Taken taken_ = Taken::as_typed;
    std::size_t kept_size_ = 0;
    bool kept_ascii_ = true;
    // The line whose answers going to other questions were told, and whether a word not UTF-8 was.
    std::size_t shared_told_ = 0;
    bool not_utf8_told_ = false;
};
