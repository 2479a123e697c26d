/*
 * Runs each table row as one console session: its reads go in order through a single ConsoleEnd,
 * which must keep the stated number of bytes of each and finally tell whether input ended. Order
 * matters, since a read may begin in the middle of a line.
 */
#include "console_end.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The reads of one console session, each with how many of its bytes come before the end of input.
struct ConsoleRead {
    std::string bytes;
    std::size_t kept;
};

struct Case {
    const char* what;
    std::vector<ConsoleRead> reads;
    bool ended;
};

// GoogleTest finds this by argument-dependent lookup and names a failing row by its text.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.what;
}

// Literals are split after \x1a where a hex digit follows: "\x1ab" would be read as one escape.
const Case cases[] = {
    {"Ctrl-Z and Enter at once", {{"\x1a\r\n", 0}}, true},
    {"Ctrl-Z and a line feed alone", {{"\x1a\n", 0}}, true},
    {"after an answer in the same read", {{"12\r\n\x1a\r\n", 4}}, true},
    {"after an empty line", {{"\r\n\x1a\r\n", 2}}, true},
    {"whatever follows it is dropped", {{"12\r\n\x1a\r\nmore\r\n", 4}}, true},
    {"in a later read", {{"12\r\n", 4}, {"\x1a\r\n", 0}}, true},
    {"at the end of a line: a byte of the answer", {{"ab\x1a\r\n", 5}}, false},
    {"inside a line: a byte of the answer", {{"a\x1a" "b\r\n", 5}}, false},
    {"before more on its line: the rest of the line dropped", {{"\x1a" "b\r\n", 0}}, true},
    {"twice on a line", {{"\x1a\x1a\r\n", 0}}, true},
    {"after an answer, before more on its line", {{"12\r\n\x1a" "5\r\n", 4}}, true},
    {"without Enter yet", {{"\x1a", 0}}, true},
    {"with a carriage return but no line feed", {{"\x1a\r", 0}}, true},
    {"after a carriage return alone: still inside the line", {{"ab\r\x1a\r\n", 6}}, false},
    {"where a read ended inside a line", {{"ab", 2}, {"\x1a\r\n", 3}}, false},
    {"no Ctrl-Z at all", {{"1\r\nMath\r\n", 9}, {"3\r\n", 3}}, false},
};

class ConsoleEndTest : public testing::TestWithParam<Case> {};

TEST_P(ConsoleEndTest, KeepsWhatComesBeforeALineBeginningWithCtrlZ)
{
    // One object serves all reads of a row: after "ab" the line is still open, so "\x1a\r\n" keeps
    // all 3 bytes.
    ConsoleEnd end;
    for (const ConsoleRead& read : GetParam().reads)
        EXPECT_EQ(end.before_end(read.bytes.data(), read.bytes.size()), read.kept) << testing::PrintToString(read.bytes);
    EXPECT_EQ(end.ended(), GetParam().ended);
}

INSTANTIATE_TEST_SUITE_P(ConsoleReads, ConsoleEndTest, testing::ValuesIn(cases));

}  // namespace
