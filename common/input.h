#pragma once

#include <cstddef>
#include <string_view>

#include "decimal.h"
#include "escape.h"
#include "parse.h"
#include "source.h"
#include "types.h"

// The beginning of an answer, as a note about it shows it: its bytes up to the next whitespace.
struct AnswerText {
    // A note shows at most answer_bytes_shown bytes; the three after them tell whether that cut splits a
    // character.
    static constexpr std::size_t most = answer_bytes_shown + 3;
    std::size_t line;  // the line of input it began on, from 1; 0 when no answer had begun
    std::size_t size;
    char bytes[most];
};

// The console input: answers read one word, number or character at a time from standard input, leaving
// the rest of each line for the next read. Each read parses its answer once, where it lies in the
// buffer; only a number that runs to the end of what the buffer holds is parsed again after a refill,
// and only an answer longer than the buffer is taken a piece at a time. The first bytes of an answer that
// a note may show are kept here, not by the buffer: looked at where they lie when the note is made, or
// copied before a refill takes them away.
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
    // within the single-precision range. Inline, as the read of a character is, and forced so: the
    // compiler keeps it a call in a program's large dialogue, whose frame costs more than the common
    // answer's parse (bench/HISTORY.md).
    [[gnu::always_inline]] Read read(real& value)
    {
        begin_read();
        if (!source_.skip_whitespace()) [[unlikely]]
            return end_read();
        Decimal number;
        std::string_view held = source_.held();
        const char* stop = number.parse(held.data());
        if (stop == held.data() + held.size()) [[unlikely]] {
            // Handed over and back by value: the scan's address is not taken.
            PastHeld<Decimal> past = parse_past_held(number);
            number = past.number;
            held = source_.held();
            stop = held.data() + past.size;
        }
        return store(real_answer(number, static_cast<std::size_t>(stop - held.data()),
                                 ended_early(stop, held.data() + held.size())),
                     value);
    }
    // Reads the next character that is not whitespace, as soon as it has come.
    Read read(char& value)
    {
        begin_read();
        if (!source_.skip_whitespace()) [[unlikely]]
            return end_read();
        std::string_view held = source_.held();
        // The byte after it, where that has come, tells whether a longer word begins with it.
        if (held.size() < 2) [[unlikely]] {
            source_.refill_if_ready();
            held = source_.held();
        }
        return store(parse_character(held), value);
    }

    // Consumes the rest of the line through its line feed. Returns false if the end of input came first.
    bool discard_line() { return source_.discard_line(); }
    // Consumes the malformed number just read to its end (the next whitespace, or its AnswerText::most
    // bytes) and returns it with its line; the rest of its line is left. Once returned, or when no number
    // had begun, the line is 0 and the text empty.
    AnswerText consume_rejected() { return answer_text(true, true); }
    // How the last answer read was taken.
    Taken taken() const noexcept { return taken_; }
    // Returns the last answer read, taken otherwise than typed: a word as it came before its cut, or a
    // number from its start to the next whitespace, looked at (reading ahead as far as that takes) but not
    // consumed, as its rest is the next answer. It is returned once; after that, and for an answer taken
    // as typed, the line is 0 and the text empty.
    AnswerText taken_answer() { return taken_ == Taken::as_typed ? AnswerText{0, 0, {}} : answer_text(true, false); }
    // Whether there is news since the last read began, in one look: an error that ended the input, or an
    // answer begun on the line of the one before it.
    bool has_news() const noexcept { return source_.has_news(); }
    // Returns, once, whether the last answer read began on the line that the answer before it began on,
    // and no answer from that line has been returned by shared_answer() yet.
    bool fetch_shared() noexcept { return source_.fetch_shared() && source_.answer_line() != shared_told_; }
    // Returns the last answer read as far as the read consumed it, reading nothing ahead (a character
    // taken at once is its byte alone), and counts its line as told for fetch_shared().
    AnswerText shared_answer() noexcept
    {
        shared_told_ = source_.answer_line();
        return answer_text(false, false);
    }
    // Whether a word that is not UTF-8 text has been told in this run, and counts one as told.
    bool not_utf8_told() const noexcept { return not_utf8_told_; }
    void count_not_utf8_told() noexcept { not_utf8_told_ = true; }
    // Returns the next answer that no read has taken, as a note shows it: from what the buffer holds, and
    // where standard input is a file, from the rest of it; never waiting for input. A read error met
    // while looking is not kept. Nothing (line 0) when only whitespace is left.
    AnswerText unread_answer();
    // How many bytes the field of the last word read kept, and whether they are all ASCII.
    std::size_t kept_size() const noexcept { return kept_size_; }
    bool kept_ascii() const noexcept { return kept_ascii_; }
    // The line of input that the last answer read began on, from 1; 0 before any.
    std::size_t answer_line() const noexcept { return source_.answer_line(); }
    // Whether an error that ended the input is waiting to be fetched.
    bool has_error() const noexcept { return source_.has_error(); }
    // Returns the error that ended the input and forgets it; 0 when there was none or it was fetched
    // already.
    int fetch_error() noexcept { return source_.fetch_error(); }

private:
    // What consumed_ holds once the answer's text has been returned, or when no answer has begun.
    static constexpr std::size_t no_text = static_cast<std::size_t>(-1);

    // Each read that stores an answer sets taken_; only one taken a piece at a time keeps its head.
    void begin_read() noexcept { head_kept_ = false; }
    Read end_read() noexcept
    {
        taken_ = Taken::as_typed;
        consumed_ = no_text;
        return Read::ended;
    }
    // Consumes the bytes that `parsed` took of the answer, and stores its value when it is one.
    template <typename Value>
    Read store(const Parsed<Value>& parsed, Value& value) noexcept
    {
        source_.consume(parsed.size);
        consumed_ = parsed.size;
        taken_ = parsed.taken;
        if (parsed.read == Read::answered) [[likely]]
            value = parsed.value;
        return parsed.read;
    }
    // A number parsed past what the buffer held, and the bytes it took of what the buffer holds now.
    template <typename Number>
    struct PastHeld {
        Number number;
        std::size_t size;
    };
    // Goes on with `number`, whose parse ran to the end of what the buffer holds: parses it again after a
    // refill, or once it is most_held bytes long, a piece at a time, each piece consumed before the next
    // comes, its digits kept in long_digits_.
    template <typename Number>
    PastHeld<Number> parse_past_held(Number number);
    // Copies the first bytes of the answer that begins `held` for a note, before a refill takes them.
    void keep_head(std::string_view held) noexcept;
    // The text of the last answer, as far as its read consumed it and then, where `ahead`, to the next
    // whitespace, consumed when `consume_ahead`; then forgets it.
    AnswerText answer_text(bool ahead, bool consume_ahead);
    // Adds to `text` the answer's bytes from the reading position to the next whitespace, as many as it
    // has room for, a refill at a time while `refill` allows it; returns how many it added.
    std::size_t look_ahead(AnswerText& text, bool refill);

    TextSource source_;
    Taken taken_ = Taken::as_typed;
    bool head_kept_ = false;
    bool kept_ascii_ = true;
    bool not_utf8_told_ = false;
    // The bytes of the last answer that its read consumed, or no_text.
    std::size_t consumed_ = no_text;
    std::size_t kept_size_ = 0;
    // The line whose answers going to other questions were told.
    std::size_t shared_told_ = 0;
    // The first bytes of the last answer, where it was taken a piece at a time.
    std::size_t head_size_ = 0;
    char head_[AnswerText::most];
    // The significant digits of a number taken a piece at a time, until it is converted.
    KeptDigits long_digits_;
};
