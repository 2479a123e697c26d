// Fuzz target for the console reader: arbitrary bytes as the console input, read by an arbitrary sequence
// of word, integer, real and character reads and line discards. Besides what holds for every read, each
// result must be the one that a plain reference reader over the same bytes gives, and so must each note on
// an answer taken otherwise than typed or not taken.
//
// The fuzzer's bytes are the console input up to the first zero byte; the bytes after it are the plan, one
// byte per read: its value modulo 5 picks the kind of read, and for a word the value divided by 5 picks
// the field's capacity. The plan repeats until the input ends; without a plan every kind of read takes
// its turn. When the plan's first byte has its high bit set, the console input is put behind a run of
// spaces that ends just before the reader's buffer fills, so that the answers after it straddle a refill.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "buffer_size.h"
#include "check.h"
#include "dialogue.h"
#include "fake_system.h"
#include "input.h"
#include "reference_reader.h"

namespace {

// The reader's own buffer size, so that an answer can be made to cross the end of one buffer load.
constexpr std::size_t reader_buffer_size = buffer_size;
constexpr std::size_t capacities[] = {1, 2, 15, 128};
constexpr integer untouched_integer = 12345;
constexpr real untouched_real = -1.5f;
constexpr char untouched_character = '\x7f';

enum class Kind { word, integer, real, character, discard };

// The console input, started afresh on each input.
Input* const reader = &console_input;
ReferenceReader* reference = nullptr;

// Discards the rest of the line; the end of input coming first counts as ended.
Read discard()
{
    bool discarded = reader->discard_line();
    CHECK(reference->discard_line() == discarded);
    return discarded ? Read::answered : Read::ended;
}

// Notes an answer taken otherwise than typed as the dialogue does, `answer` being what it was taken as:
// whether a note is told, and what it says, must be the reference's.
template <typename Answer>
void note_as_dialogue(const Answer& answer)
{
    std::size_t told = fake::written(os::standard_error).size();
    if (reader->taken() != Taken::as_typed)
        note_taken(*reader, answer);
    std::string expected = reference->note().empty() ? "" : "tester" + reference->note();
    CHECK(fake::written(os::standard_error).substr(told) == expected);
}

// Drops a malformed number as the dialogue does: the line that shows it must be the reference's.
Read reject()
{
    std::size_t told = fake::written(os::standard_error).size();
    bool discarded = reject_answer(*reader);
    std::string note;
    CHECK(reference->reject_answer("tester", note) == discarded);
    CHECK(fake::written(os::standard_error).substr(told) == note);
    return discarded ? Read::answered : Read::ended;
}

// One read of the given kind, with every check that holds for its result. Returns how it went; a discard
// that meets the end of input counts as ended.
Read read_once(Kind kind, std::size_t capacity)
{
    switch (kind) {
    case Kind::word: {
        // A field of exactly its capacity on the heap, so that any write past it is caught.
        auto field = std::make_unique<char[]>(capacity);
        std::memset(field.get(), 'Z', capacity);
        Read read = reader->read(field.get(), capacity);
        CHECK(read != Read::malformed);
        const void* zero = std::memchr(field.get(), '\0', capacity);
        CHECK(zero != nullptr);
        std::size_t length = static_cast<std::size_t>(static_cast<const char*>(zero) - field.get());
        for (std::size_t i = 0; i < length; ++i)
            CHECK(!is_whitespace(static_cast<unsigned char>(field[i])));
        // A word is never empty where a whole character of up to four bytes fits its field; in a smaller
        // one, a first character cut apart goes whole.
        if (read == Read::ended)
            CHECK(length == 0);
        else if (capacity > 4)
            CHECK(length > 0);
        std::string expected;
        CHECK(reference->read_word(expected, capacity) == read);
        CHECK(std::string_view(field.get(), length) == expected);
        if (read == Read::answered)
            note_as_dialogue(static_cast<const char*>(field.get()));
        return read;
    }
    case Kind::integer: {
        integer value = untouched_integer;
        Read read = reader->read(value);
        if (read != Read::answered)
            CHECK(value == untouched_integer);
        integer expected = untouched_integer;
        CHECK(reference->read_integer(expected) == read);
        CHECK(value == expected);
        if (read == Read::answered)
            note_as_dialogue(value);
        return read;
    }
    case Kind::real: {
        real value = untouched_real;
        Read read = reader->read(value);
        CHECK(std::isfinite(value));
        if (read != Read::answered)
            CHECK(std::memcmp(&value, &untouched_real, sizeof value) == 0);
        real expected = untouched_real;
        CHECK(reference->read_real(expected) == read);
        CHECK(std::memcmp(&value, &expected, sizeof value) == 0);
        if (read == Read::answered)
            note_as_dialogue(value);
        return read;
    }
    case Kind::character: {
        char value = untouched_character;
        Read read = reader->read(value);
        CHECK(read != Read::malformed);
        if (read == Read::answered)
            CHECK(!is_whitespace(static_cast<unsigned char>(value)));
        else
            CHECK(value == untouched_character);
        char expected = untouched_character;
        CHECK(reference->read_character(expected) == read);
        CHECK(value == expected);
        if (read == Read::answered)
            note_as_dialogue(value);
        return read;
    }
    case Kind::discard:
        return discard();
    }
    return Read::ended;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t zero = bytes.find('\0');
    std::string_view answers = bytes.substr(0, zero);
    std::string_view plan = zero == std::string_view::npos ? std::string_view() : bytes.substr(zero + 1);

    std::string console;
    if (!plan.empty() && (static_cast<unsigned char>(plan[0]) & 0x80)) {
        std::size_t before_refill = static_cast<unsigned char>(plan[0]) & 0x7f;
        console.assign(reader_buffer_size - before_refill, ' ');
    }
    console.append(answers);
    // Typed a line at a time, so that answers also come in pieces smaller than the reader's buffer.
    fake::start(console, fake::Delivery::line_at_a_time);
    start_console("tester");
    ReferenceReader plain(console);
    reference = &plain;

    // Every round that does not end takes at least one byte: an answer has at least one character, and a
    // malformed number is followed, as in the dialogue, by rejecting it, which discards its line through
    // the line feed. So the input must have ended after at most as many rounds as its text has bytes.
    for (std::size_t round = 0;; ++round) {
        CHECK(round <= plain.size());
        Kind kind = Kind(round % 5);
        std::size_t capacity = capacities[2];
        if (!plan.empty()) {
            unsigned step = static_cast<unsigned char>(plan[round % plan.size()]);
            kind = Kind(step % 5);
            capacity = capacities[step / 5 % std::size(capacities)];
        }
        Read read = read_once(kind, capacity);
        if (read == Read::malformed)
            read = reject();
        if (read == Read::ended)
            break;
    }

    // Once ended, the input stays ended: every kind of read returns at once and takes nothing.
    for (Kind kind : {Kind::word, Kind::integer, Kind::real, Kind::character, Kind::discard})
        CHECK(read_once(kind, capacities[2]) == Read::ended);
    reference = nullptr;
    return 0;
}
