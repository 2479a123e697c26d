#include "utf16.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// "é" is U+00E9 (C3 A9), "€" U+20AC (E2 82 AC), "𝄞" U+1D11E (F0 9D 84 9E, D834 DD1E).
const std::string fffd = "\xEF\xBF\xBD";

struct ToUtf8Case {
    const char* what;
    std::vector<std::u16string> pieces;  // as read, one after another
    std::string utf8;
};

void PrintTo(const ToUtf8Case& c, std::ostream* out)
{
    *out << c.what;
}

const ToUtf8Case to_utf8_cases[] = {
    {"ASCII", {u"Lee\r\n"}, "Lee\r\n"},
    {"Ctrl-Z passes as its byte", {u"\x1a\r\n"}, "\x1a\r\n"},
    {"two- and three-byte characters", {u"Jos\u00e9 M\u00fcller \u20ac"}, "Jos\xC3\xA9 M\xC3\xBCller \xE2\x82\xAC"},
    {"the last of each length", {u"\u007f\u07ff\uffff"}, "\x7F\xDF\xBF\xEF\xBF\xBF"},
    {"the first of each length", {u"\u0080\u0800"}, "\xC2\x80\xE0\xA0\x80"},
    {"a pair outside the first plane", {u"\xD834\xDD1E"}, "\xF0\x9D\x84\x9E"},
    {"the lowest and highest pairs", {u"\xD800\xDC00\xDBFF\xDFFF"}, "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
    {"a pair split by two reads", {u"Nguy\xD834", u"\xDD1E\r\n"}, "Nguy\xF0\x9D\x84\x9E\r\n"},
    {"a high surrogate alone in a read", {u"\xD834", u"", u"\xDD1E"}, "\xF0\x9D\x84\x9E"},
    {"a high surrogate before a letter", {u"\xD834" u"a"}, fffd + "a"},
    {"a high surrogate before another pair", {u"\xD834\xD834\xDD1E"}, fffd + "\xF0\x9D\x84\x9E"},
    {"a low surrogate alone", {u"a\xDD1E" u"b"}, "a" + fffd + "b"},
    {"two high surrogates, then the end", {u"\xD800\xD800"}, fffd + fffd},
};

class Utf16ToUtf8Test : public testing::TestWithParam<ToUtf8Case> {};

TEST_P(Utf16ToUtf8Test, KeepsEveryCharacterWhole)
{
    Utf16ToUtf8 converter;
    std::string got;
    for (const std::u16string& piece : GetParam().pieces) {
        std::string out(utf8_size_for(piece.size()), '\0');
        std::size_t written = converter.convert(piece.data(), piece.size(), out.data());
        ASSERT_LE(written, out.size());
        got.append(out.data(), written);
    }
    char last[3];
    got.append(last, converter.finish(last));
    EXPECT_EQ(got, GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Reads, Utf16ToUtf8Test, testing::ValuesIn(to_utf8_cases));

// The bound holds for the worst piece: a high surrogate kept, then BMP characters of three bytes.
TEST(Utf16ToUtf8, WritesNoMoreThanTheBound)
{
    Utf16ToUtf8 converter;
    char out[utf8_size_for(1)];
    const char16_t high = 0xD800;
    const char16_t euro = 0x20AC;
    EXPECT_EQ(converter.convert(&high, 1, out), 0u);
    EXPECT_EQ(converter.convert(&euro, 1, out), 6u);
    EXPECT_EQ(std::string(out, 6), fffd + "\xE2\x82\xAC");
}

struct ToUtf16Case {
    std::string utf8;
    std::u16string utf16;
    std::size_t bytes;  // converted; the rest is a character cut off by the end
};

void PrintTo(const ToUtf16Case& c, std::ostream* out)
{
    *out << testing::PrintToString(c.utf8);
}

const ToUtf16Case to_utf16_cases[] = {
    {"Lee, Ann\t3\r\n", u"Lee, Ann\t3\r\n", 12},
    {"", u"", 0},
    {"M\xC3\xBCller \xE2\x82\xAC \xF0\x9D\x84\x9E", u"M\u00fcller \u20ac \xD834\xDD1E", 16},
    {"\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF", u"\u0080\u07ff\u0800\uffff", 10},
    {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\xD800\xDC00\xDBFF\xDFFF", 8},
    // A character cut off after each of its bytes but the last: left for the next write.
    {"ab\xC3", u"ab", 2},
    {"ab\xE2", u"ab", 2},
    {"ab\xE2\x82", u"ab", 2},
    {"ab\xF0", u"ab", 2},
    {"ab\xF0\x9D", u"ab", 2},
    {"ab\xF0\x9D\x84", u"ab", 2},
    {"\xF4\x8F\xBF", u"", 0},
    // Not UTF-8: U+FFFD for each longest beginning of a character.
    {"Jos\x82", u"Jos\uFFFD", 4},                       // a code page's byte
    {"a\x80\x80" "b", u"a\uFFFD\uFFFD" "b", 4},         // continuation bytes with no lead
    {"a\xC3" "b", u"a\uFFFD" "b", 3},                   // a lead with no continuation
    {"a\xE2\x82" "b", u"a\uFFFD" "b", 4},               // a three-byte character broken off
    {"a\xF0\x9D\x84" "b", u"a\uFFFD" "b", 5},
    {"\xC0\x80", u"\uFFFD\uFFFD", 2},                   // overlong forms
    {"\xC1\xBF", u"\uFFFD\uFFFD", 2},
    {"\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD", 3},
    {"\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD", 4},
    {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", 3},         // an encoded surrogate
    {"\xED\x9F\xBF", u"\ud7ff", 3},                     // the last before them
    {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", 4},  // beyond U+10FFFF
    {"\xF5\x80", u"\uFFFD\uFFFD", 2},                   // no such lead byte
    {"\xFF", u"\uFFFD", 1},
    {"\xC3\xA9\xA9", u"\u00e9\uFFFD", 3},               // a stray continuation after a character
    {"\x82\xC3", u"\uFFFD", 1},                         // a bad byte, then a cut-off character
};

class Utf8ToUtf16Test : public testing::TestWithParam<ToUtf16Case> {};

TEST_P(Utf8ToUtf16Test, ReplacesWhatIsNotUtf8AndLeavesACutCharacter)
{
    const ToUtf16Case& c = GetParam();
    std::u16string out(c.utf8.size(), u'\0');
    Utf16Text text = utf8_to_utf16(c.utf8.data(), c.utf8.size(), out.data());
    ASSERT_LE(text.units, out.size());
    EXPECT_EQ(out.substr(0, text.units), c.utf16);
    EXPECT_EQ(text.bytes, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Writes, Utf8ToUtf16Test, testing::ValuesIn(to_utf16_cases));

// Back and forth: every character of the first plane and some beyond survive both ways.
TEST(Utf16RoundTrip, KeepsEveryCharacter)
{
    std::u16string all;
    for (char32_t c = 1; c < 0x10000; ++c) {
        if (c < 0xD800 || c > 0xDFFF)
            all.push_back(static_cast<char16_t>(c));
    }
    for (char32_t c : {0x10000u, 0x1D11Eu, 0x1F600u, 0x10FFFFu}) {
        all.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        all.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
    Utf16ToUtf8 converter;
    std::string utf8(utf8_size_for(all.size()), '\0');
    utf8.resize(converter.convert(all.data(), all.size(), utf8.data()));
    std::u16string back(utf8.size(), u'\0');
    Utf16Text text = utf8_to_utf16(utf8.data(), utf8.size(), back.data());
    EXPECT_EQ(text.bytes, utf8.size());
    EXPECT_EQ(back.substr(0, text.units), all);
}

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
