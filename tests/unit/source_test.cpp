// The console input as its byte order mark tells: a UTF-8 mark taken off, UTF-16 of either order read as
// its UTF-8.

#include "input.h"

#include <gtest/gtest.h>
#include <string>

#include "answers.h"
#include "dialogue.h"
#include "fake_system.h"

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
