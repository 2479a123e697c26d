// The text of standard input as the reader's source holds it, read through the console input: refills,
// lines counted, the end met, the system's faults, a wait and what goes out before it, and the byte order
// mark.

#include "source.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>

#include "answers.h"
#include "buffer_size.h"
#include "dialogue.h"
#include "fake_system.h"
#include "input.h"

namespace {

TEST(DiscardLine, ConsumesThroughTheLineFeed)
{
    Answers answers("+ is left\nnext\nlast");
    EXPECT_TRUE(answers.input().discard_line());
    EXPECT_EQ(answers.next_word(), "next");
    EXPECT_TRUE(answers.input().discard_line());  // only the line feed after "next" was left
    EXPECT_FALSE(answers.input().discard_line());
    EXPECT_EQ(answers.next_word(), "(end)");
}

TEST(DiscardLine, FindsTheLineFeedWhereverARefillCutsTheLine)
{
    at_every_refill("abc\nnext", 'x', [](const std::string& input) {
        Answers answers(input);
        EXPECT_TRUE(answers.input().discard_line());
        EXPECT_EQ(answers.next_word(), "next");
    });
}

TEST(Input, ReadsAnswersAcrossBufferRefills)
{
    // The number straddles the end of the first read, which fills the buffer.
    std::string bytes(buffer_size - 2, ' ');
    bytes += "12345 ";
    for (int i = 0; i < 30000; ++i)
        bytes += std::to_string(i % 1000) + "\n";
    Answers answers(bytes);
    integer value = 0;
    ASSERT_EQ(answers.input().read(value), Read::answered);
    EXPECT_EQ(value, 12345);
    long sum = 0;
    while (answers.input().read(value) == Read::answered)
        sum += value;
    EXPECT_EQ(sum, 30L * 499500);
}

TEST(Input, StaysEndedOnceTheEndHasBeenMet)
{
    Answers answers("7");
    integer value = 0;
    EXPECT_EQ(answers.input().read(value), Read::answered);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(answers.input().read(value), Read::ended);
    // Once ended, no read goes back to the system for more.
    std::size_t reads = fake::calls(fake::Call::read_input);
    char field[4] = "x";
    EXPECT_EQ(answers.input().read(field, sizeof field), Read::ended);
    EXPECT_STREQ(field, "");
    EXPECT_FALSE(answers.input().discard_line());
    EXPECT_EQ(fake::calls(fake::Call::read_input), reads);
}

// What the reader makes of each way a read of standard input can go wrong, at its first and its second
// read: the answers, and whether the input ends there with an error, which the reader keeps for its caller.
TEST(Input, HandlesEachFaultOfTheSystem)
{
    struct Case {
        fake::Fault fault;
        const char* words;  // the words read until the end, each followed by a blank
        int error;          // what fetch_error() then returns
    };
    using fake::Call;
    const Case cases[] = {
        {{Call::read_input, 1, EINTR}, "12 ab 34 ", 0},
        {{Call::read_input, 2, EINTR}, "12 ab 34 ", 0},
        {{Call::read_input, 1, fake::one_byte}, "12 ab 34 ", 0},
        {{Call::read_input, 2, fake::one_byte}, "12 ab 34 ", 0},
        {{Call::read_input, 1, EAGAIN}, "12 ab 34 ", 0},
        {{Call::input_ready, 1, fake::one_byte}, "12 ab 34 ", 0},
        {{Call::wait_for_input, 1, EINTR}, "12 ab 34 ", 0},
        {{Call::read_input, 1, EIO}, "", EIO},
        {{Call::read_input, 3, EIO}, "12 ab ", EIO},
        {{Call::read_input, 2, EBADF}, "12 ", EBADF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << fake::name_of(c.fault.call) << " " << c.fault.nth << " error "
                                        << c.fault.error);
        Answers answers("12\nab\n34\n", fake::Delivery::line_at_a_time);
        fake::inject(c.fault);
        // With EAGAIN at the wait's first call, the read has to meet EAGAIN first.
        if (c.fault.call == Call::wait_for_input)
            fake::inject({Call::read_input, 1, EAGAIN});
        std::string words;
        for (std::string word; (word = answers.next_word()) != "(end)";)
            words += word + " ";
        EXPECT_EQ(words, c.words);
        EXPECT_EQ(answers.input().fetch_error(), c.error);
        EXPECT_EQ(answers.input().fetch_error(), 0);  // told once
        // The reader itself writes nothing: telling the error is its caller's.
        EXPECT_EQ(fake::written(os::standard_error), "");
    }
}

TEST(Input, ADescriptorThatIsNotReadyIsWaitedOn)
{
    Answers answers("42\n", fake::Delivery::line_at_a_time);
    fake::inject({fake::Call::read_input, 1, EAGAIN});
    integer value = 0;
    EXPECT_EQ(answers.input().read(value), Read::answered);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(fake::calls(fake::Call::wait_for_input), 1u);
    EXPECT_EQ(answers.input().read(value), Read::ended);
    EXPECT_EQ(finish_console(), 0);
}

TEST(Input, PendingOutputIsWrittenOnlyBeforeAWait)
{
    // From a file nothing waits, so the prompt stays in the buffer; on a terminal it is out before the read.
    for (fake::Delivery delivery : {fake::Delivery::at_once, fake::Delivery::line_at_a_time}) {
        Answers answers("5\n", delivery);
        console << "\nPrompt: ";
        integer value = 0;
        EXPECT_EQ(answers.input().read(value), Read::answered);
        EXPECT_EQ(fake::written(os::standard_output),
                  delivery == fake::Delivery::at_once ? "" : "\nPrompt: ");
        EXPECT_EQ(finish_console(), 0);
        EXPECT_EQ(fake::written(os::standard_output), "\nPrompt: ");
    }
}

// Each answer's line is the line of input it began on, counted over blank lines and refills alike.
TEST(Taken, TellsTheLineOfTheLastAnswer)
{
    std::string input = "5\n\n  word\r\n";
    input += std::string(buffer_size, '\n');
    input += "x 1e39";
    Answers answers(input);
    Input& reader = answers.input();
    EXPECT_EQ(reader.answer_line(), 0u);
    integer whole = 0;
    real number = 0;
    char character = 0;
    ASSERT_EQ(reader.read(whole), Read::answered);
    EXPECT_EQ(reader.answer_line(), 1u);
    EXPECT_EQ(answers.next_word(), "word");
    EXPECT_EQ(reader.answer_line(), 3u);
    ASSERT_EQ(reader.read(character), Read::answered);
    EXPECT_EQ(reader.answer_line(), 3u + buffer_size + 1);
    ASSERT_EQ(reader.read(number), Read::answered);
    EXPECT_EQ(reader.answer_line(), 3u + buffer_size + 1);
    EXPECT_EQ(reader.taken_answer().line, 3u + buffer_size + 1);
}

}  // namespace

// An Input used on its own, without the dialogue's hooks: the reader makes no call it was not given.
namespace {

TEST(BareInput, ReadsTypedLinesAndWaitsWithNoHooks)
{
    fake::start("12\n34\n", fake::Delivery::line_at_a_time);
    fake::set_terminal(os::standard_input, true);
    // Nothing has arrived at the second read: it is waited on, with no hook to call first.
    fake::inject({fake::Call::read_input, 2, EAGAIN});
    Input input;
    input.start();
    integer first = 0, second = 0;
    EXPECT_EQ(input.read(first), Read::answered);
    EXPECT_EQ(input.read(second), Read::answered);
    EXPECT_EQ(first, 12);
    EXPECT_EQ(second, 34);
    EXPECT_EQ(fake::calls(fake::Call::wait_for_input), 1u);
}

// A reader with no hook to act on a stop signal ends at one, its read or its wait interrupted, told as an
// error that ended the input, rather than trying again without end (each read gives up at once after a
// stop).
TEST(BareInput, EndsAtAStopWithNoHookToActOnIt)
{
    for (fake::Call call : {fake::Call::read_input, fake::Call::wait_for_input}) {
        SCOPED_TRACE(fake::name_of(call));
        fake::start("12\n", fake::Delivery::line_at_a_time);
        if (call == fake::Call::wait_for_input)
            fake::inject({fake::Call::read_input, 1, EAGAIN});
        fake::inject_stop({call, 1, 2});
        Input input;
        input.start();
        integer value = 0;
        EXPECT_EQ(input.read(value), Read::ended);
        EXPECT_EQ(input.fetch_error(), os::error_stopped);
        EXPECT_EQ(value, 0);
    }
}

}  // namespace

// The console input as its byte order mark tells: a UTF-8 mark taken off, UTF-16 of either order read as
// its UTF-8.
namespace {

// `text`, of ASCII and the characters below, as UTF-16 after its byte order mark, in either order.
std::string utf16(std::string_view text, bool big_endian)
{
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    auto unit = [&](unsigned value) {
        char high = static_cast<char>(value >> 8);
        char low = static_cast<char>(value & 0xFF);
        bytes += big_endian ? std::string{high, low} : std::string{low, high};
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i).starts_with("\xC3\xBC")) {  // "ü"
            unit(0xFC);
            ++i;
        } else if (text.substr(i).starts_with("\xF0\x9D\x84\x9E")) {  // "𝄞", a surrogate pair
            unit(0xD834);
            unit(0xDD1E);
            i += 3;
        } else {
            unit(static_cast<unsigned char>(text[i]));
        }
    }
    return bytes;
}

// The words of the input, each followed by a blank, up to its end.
std::string words_of(Answers& answers)
{
    std::string words;
    for (std::string word; (word = answers.next_word()) != "(end)";)
        words += word + " ";
    return words;
}

struct MarkCase {
    std::string input;
    const char* words;
};

const MarkCase mark_cases[] = {
    {"\xEF\xBB\xBF" "1\nM\xC3\xBCller\n", "1 M\xC3\xBCller "},
    {"\xEF\xBB\xBF", ""},
    {"\xEF\xBB\xBF\xEF\xBB\xBF" "1", "\xEF\xBB\xBF" "1 "},  // only the first is a mark
    {utf16("1\nM\xC3\xBCller\n", false), "1 M\xC3\xBCller "},
    {utf16("1\nM\xC3\xBCller\n", true), "1 M\xC3\xBCller "},
    {utf16("\xF0\x9D\x84\x9E x", false), "\xF0\x9D\x84\x9E x "},
    {utf16("\xF0\x9D\x84\x9E x", true), "\xF0\x9D\x84\x9E x "},
    {"\xFF\xFE", ""},
    {"\xFE\xFF", ""},
    // Unpaired surrogates and a code unit cut short by the end.
    {std::string("\xFF\xFE" "\x34\xD8" "A\0 \0\x1E\xDD" "B", 11), "\xEF\xBF\xBD" "A \xEF\xBF\xBD\xEF\xBF\xBD "},
    // No mark: the bytes as they are, a mark later on among them.
    {"1\n\xEF\xBB\xBF" "2", "1 \xEF\xBB\xBF" "2 "},
    {"\xEF\xBB" "1", "\xEF\xBB" "1 "},
    {"\xEF\xBB", "\xEF\xBB "},
    {"\xFF", "\xFF "},
    {" \xFF\xFE" "1", "\xFF\xFE" "1 "},
};

TEST(ByteOrderMark, TellsHowTheInputIsReadWhereverItsReadsEnd)
{
    for (const MarkCase& c : mark_cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        // All at once, a line at a time (a UTF-16 line feed's second byte then comes with the next line),
        // and with the first or second read moving a single byte, which splits a mark or a code unit.
        for (int way = 0; way < 4; ++way) {
            SCOPED_TRACE(testing::Message() << "way " << way);
            Answers answers(c.input, way == 1 ? fake::Delivery::line_at_a_time : fake::Delivery::at_once);
            if (way >= 2)
                fake::inject({fake::Call::read_input, static_cast<std::size_t>(way - 1), fake::one_byte});
            EXPECT_EQ(words_of(answers), c.words);
        }
    }
}

// Lines are counted in the text as read, after the mark: a note tells the line of the answer.
TEST(ByteOrderMark, LinesAreCountedInTheTextAsRead)
{
    for (const std::string& input : {std::string("\xEF\xBB\xBF" "7\nabc\nnext\n"), utf16("7\nabc\nnext\n", false),
                                     utf16("7\nabc\nnext\n", true)}) {
        SCOPED_TRACE(testing::PrintToString(input));
        Answers answers(input);
        integer value = 0;
        ASSERT_EQ(answers.input().read(value), Read::answered);
        EXPECT_EQ(value, 7);
        ASSERT_EQ(answers.input().read(value), Read::malformed);
        EXPECT_TRUE(reject_answer(answers.input()));
        EXPECT_EQ(answers.next_word(), "next");
        EXPECT_EQ(fake::written(os::standard_error), "tester: line 2: 'abc' is not a number\n");
    }
}

// UTF-16 of many buffer loads, whose characters are cut by the reads anywhere.
TEST(ByteOrderMark, ReadsUtf16OfManyBufferLoads)
{
    std::string text;
    for (int line = 0; line < 30000; ++line)
        text += line % 3 == 0 ? "\xF0\x9D\x84\x9E\n" : line % 3 == 1 ? "M\xC3\xBCller\n" : "12\n";
    for (bool big_endian : {false, true}) {
        SCOPED_TRACE(big_endian ? "big endian" : "little endian");
        Answers answers(utf16(text, big_endian));
        std::string words;
        for (std::string word; (word = answers.next_word()) != "(end)";)
            words += word + "\n";
        EXPECT_TRUE(words == text);
    }
}

}  // namespace
