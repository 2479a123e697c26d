#include "utf16.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

struct DecodeCase {
    std::string little_endian;  // the UTF-16, low byte first; the same text high byte first is tested too
    std::string utf8;           // what it becomes, the end of the text included
};

// "é" is U+00E9, "€" U+20AC, "𝄞" U+1D11E (the pair D834 DD1E), "￿" U+FFFF.
const DecodeCase decode_cases[] = {
    {""s, ""},
    {"A\0"s, "A"},
    {"1\0\r\0\n\0"s, "1\r\n"},
    {"\0\0"s, "\0"s},
    {"\x7F\x00"s, "\x7F"},
    {"\x80\0"s, "\xC2\x80"},
    {"\xE9\0"s, "\xC3\xA9"},
    {"\xFF\x07"s, "\xDF\xBF"},
    {"\x00\x08"s, "\xE0\xA0\x80"},
    {"\xAC\x20"s, "\xE2\x82\xAC"},
    {"\xFF\xD7"s, "\xED\x9F\xBF"},
    {"\x00\xE0"s, "\xEE\x80\x80"},
    {"\xFF\xFF"s, "\xEF\xBF\xBF"},
    // Surrogate pairs: the lowest, one in the middle, the highest.
    {"\x00\xD8\x00\xDC"s, "\xF0\x90\x80\x80"},
    {"\x34\xD8\x1E\xDD"s, "\xF0\x9D\x84\x9E"},
    {"\xFF\xDB\xFF\xDF"s, "\xF4\x8F\xBF\xBF"},
    // A surrogate without its other half is U+FFFD, and what follows it is read as usual.
    {"\x34\xD8"s, "\xEF\xBF\xBD"},
    {"\x34\xD8" "A\0"s, "\xEF\xBF\xBD" "A"},
    {"\x34\xD8\x34\xD8\x1E\xDD"s, "\xEF\xBF\xBD\xF0\x9D\x84\x9E"},
    {"\x1E\xDD"s, "\xEF\xBF\xBD"},
    {"\x1E\xDD\x34\xD8"s, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"\xFF\xDF\xFF\xDB"s, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    // A byte left at the end is a code unit cut short; after a lone high surrogate, each is one U+FFFD.
    {"A"s, "\xEF\xBF\xBD"},
    {"A\0B"s, "A\xEF\xBF\xBD"},
    {"\x34\xD8\x1E"s, "\xEF\xBF\xBD\xEF\xBF\xBD"},
};

// The same code units, high byte first.
std::string swapped(const std::string& text)
{
    std::string swapped = text;
    for (std::size_t i = 0; i + 1 < swapped.size(); i += 2)
        std::swap(swapped[i], swapped[i + 1]);
    return swapped;
}

// `text` decoded in two pieces cut after `cut` bytes, into exactly the room that most_output promises.
std::string decoded(const std::string& text, std::size_t cut, bool big_endian)
{
    Utf16Decoder decoder;
    decoder.start(big_endian);
    std::string result;
    for (std::string_view piece : {std::string_view(text).substr(0, cut), std::string_view(text).substr(cut)}) {
        std::vector<char> out(Utf16Decoder::most_output(piece.size()));
        result.append(out.data(), decoder.decode(piece, out.data()));
    }
    char end[6];
    result.append(end, decoder.finish(end));
    return result;
}

TEST(Utf16Decoder, TurnsEachCodeUnitAndPairIntoUtf8WhereverThePiecesAreCut)
{
    for (const DecodeCase& c : decode_cases) {
        for (bool big_endian : {false, true}) {
            const std::string text = big_endian ? swapped(c.little_endian) : c.little_endian;
            for (std::size_t cut = 0; cut <= text.size(); ++cut) {
                SCOPED_TRACE(testing::Message() << testing::PrintToString(text) << (big_endian ? " big" : " little")
                                                << " endian, cut after " << cut);
                EXPECT_EQ(decoded(text, cut, big_endian), c.utf8);
            }
        }
    }
}

TEST(Utf16Decoder, StartsAfreshWithNothingPending)
{
    Utf16Decoder decoder;
    decoder.start(false);
    char out[Utf16Decoder::most_output(3)];
    EXPECT_EQ(decoder.decode("\x34\xD8\x1E", out), 0u);
    decoder.start(true);
    EXPECT_EQ(decoder.decode(std::string_view("\0A", 2), out), 1u);
    EXPECT_EQ(out[0], 'A');
    char end[6];
    EXPECT_EQ(decoder.finish(end), 0u);
}

struct StartCase {
    std::string start;
    bool ended;
    TextStart told;
    std::size_t mark;
};

const StartCase start_cases[] = {
    {"", false, TextStart::undecided, 0},
    {"\xEF", false, TextStart::undecided, 0},
    {"\xEF\xBB", false, TextStart::undecided, 0},
    {"\xFF", false, TextStart::undecided, 0},
    {"\xFE", false, TextStart::undecided, 0},
    // Where the input ends, the beginning of a mark is text like any other.
    {"", true, TextStart::plain, 0},
    {"\xEF\xBB", true, TextStart::plain, 0},
    {"\xFF", true, TextStart::plain, 0},
    {"\xEF\xBB\xBF", false, TextStart::utf8_mark, 3},
    {"\xEF\xBB\xBF" "1\n", true, TextStart::utf8_mark, 3},
    {"\xFF\xFE", false, TextStart::utf16_little_endian, 2},
    {std::string("\xFF\xFE" "1\0", 4), true, TextStart::utf16_little_endian, 2},
    {"\xFE\xFF", false, TextStart::utf16_big_endian, 2},
    {"\xFE\xFF\x00", false, TextStart::utf16_big_endian, 2},
    // Anything else, however close to a mark.
    {"1", false, TextStart::plain, 0},
    {"\xEF\xBB\xBE", false, TextStart::plain, 0},
    {"\xEF\xBC", false, TextStart::plain, 0},
    {"\xBB\xBF", false, TextStart::plain, 0},
    {"\xFF\xFF", false, TextStart::plain, 0},
    {"\xFE\xFE", false, TextStart::plain, 0},
    {"1\xEF\xBB\xBF", false, TextStart::plain, 0},
};

TEST(TextStart, TellsTheEncodingFromTheByteOrderMark)
{
    for (const StartCase& c : start_cases) {
        SCOPED_TRACE(testing::PrintToString(c.start) + (c.ended ? " ended" : ""));
        EXPECT_EQ(text_start(c.start, c.ended), c.told);
        EXPECT_EQ(mark_size(c.told), c.mark);
    }
}

}  // namespace
