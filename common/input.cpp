#include "input.h"

#include <algorithm>  // std::min
#include <cstring>    // std::memcpy

#include "system.h"

void Input::start(InputHooks hooks) noexcept
{
    source_.start(hooks);
    taken_ = Taken::as_typed;
    head_kept_ = false;
    kept_ascii_ = true;
    not_utf8_told_ = false;
    consumed_ = no_text;
    kept_size_ = 0;
    shared_told_ = 0;
    head_size_ = 0;
}

Read Input::read(char* field, std::size_t capacity)
{
    begin_read();
    if (!source_.skip_whitespace()) {
        if (capacity > 0)
            field[0] = '\0';
        return end_read();
    }
    std::string_view answer = source_.find_answer();
    std::size_t room = capacity > 0 ? capacity - 1 : 0;
    Parsed<std::size_t> word = parse_word(answer, room);
    std::memcpy(field, answer.data(), word.value);
    if (capacity > 0)
        field[word.value] = '\0';
    kept_ascii_ = source_.held_ascii(answer.data(), word.value);
    std::size_t size = answer.size();
    // The rest of a long word is dropped as it comes; one whose end has come with it needs no more, and a
    // read for more might wait for an answer not asked for yet.
    if (size >= TextSource::most_held && size == source_.held().size()) {
        keep_head(answer);
        do {
            source_.consume(size);
            size = source_.refill() ? source_.held_answer_size() : 0;
        } while (size != 0 && size == source_.held().size());
    }
    source_.consume(size);
    consumed_ = size;
    taken_ = word.taken;
    kept_size_ = word.value;
    return Read::answered;
}

Read Input::read(integer& value)
{
    begin_read();
    if (!source_.skip_whitespace()) [[unlikely]]
        return end_read();
    WholeNumber number;
    std::string_view held = source_.held();
    const char* stop = number.parse(held.data());
    if (stop == held.data() + held.size()) [[unlikely]] {
        PastHeld<WholeNumber> past = parse_past_held(number);
        number = past.number;
        held = source_.held();
        stop = held.data() + past.size;
    }
    return store(whole_number_answer(number, static_cast<std::size_t>(stop - held.data()),
                                     ended_early(stop, held.data() + held.size())),
                 value);
}

template <typename Number>
Input::PastHeld<Number> Input::parse_past_held(Number number)
{
    // The end of what is held may not be the number's end: it is parsed again, whole, with more, and
    // where none came, again where the refill moved it.
    std::string_view held = source_.held();
    while (held.size() < TextSource::most_held) {
        bool more = source_.refill();
        held = source_.held();
        std::size_t size = static_cast<std::size_t>(number.parse(held.data()) - held.data());
        if (!more || size != held.size())
            return {number, size};
    }
    // Longer than the buffer has room for: the number goes on from each piece where the last one ended.
    keep_head(held);
    for (;;) {
        number.end_piece(long_digits_);
        source_.consume(held.size());
        bool more = source_.refill();
        held = source_.held();
        std::size_t size = static_cast<std::size_t>(number.parse_on(held.data()) - held.data());
        if (!more || size != held.size())
            return {number, size};
    }
}

template Input::PastHeld<Decimal> Input::parse_past_held(Decimal number);
template Input::PastHeld<WholeNumber> Input::parse_past_held(WholeNumber number);

void Input::keep_head(std::string_view held) noexcept
{
    head_size_ = std::min(held.size(), AnswerText::most);
    std::memcpy(head_, held.data(), head_size_);
    head_kept_ = true;
}

AnswerText Input::answer_text(bool ahead, bool consume_ahead)
{
    AnswerText text{0, 0, {}};
    if (consumed_ == no_text)
        return text;
    text.line = source_.answer_line();
    // What the read consumed, which is still in the buffer unless a piece's refill took it away.
    std::string_view consumed = head_kept_ ? std::string_view{head_, head_size_}
                                           : source_.consumed_bytes(consumed_).substr(0, AnswerText::most);
    std::memcpy(text.bytes, consumed.data(), consumed.size());
    text.size = consumed.size();
    consumed_ = no_text;
    if (ahead) {
        std::size_t looked = look_ahead(text, true);
        if (consume_ahead)
            source_.consume(looked);
    }
    return text;
}

std::size_t Input::look_ahead(AnswerText& text, bool refill)
{
    std::size_t looked = 0;
    while (text.size < AnswerText::most) {
        // The text copied so far may be gone from the buffer after a refill; what is ahead stays.
        if (looked == source_.held().size() && (!refill || !source_.refill()))
            break;
        char c = source_.held()[looked];
        if (is_whitespace(static_cast<unsigned char>(c)))
            break;
        text.bytes[text.size++] = c;
        ++looked;
    }
    return looked;
}

AnswerText Input::unread_answer()
{
    consumed_ = no_text;
    AnswerText text{0, 0, {}};
    if (!source_.skip_to_unread())
        return text;
    text.line = source_.answer_line();
    look_ahead(text, os::input_is_file());
    source_.fetch_error();
    return text;
}
