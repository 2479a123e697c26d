// What the dialogue tells of the answers: one not taken, one taken otherwise than typed, a limit
// reached, an error that ended the input, the answers left unread, a student or record the end cut short.

#include "dialogue.h"

#include <cerrno>
#include <cfloat>
#include <gtest/gtest.h>
#include <string>

#include "answers.h"
#include "buffer_size.h"
#include "fake_system.h"

namespace {

// The dialogue tells an error that ended a read, once, as a warning that sets the exit status.
TEST(TellReadError, WarnsOnceOfTheErrorThatEndedTheInput)
{
    Answers answers("12\n", fake::Delivery::line_at_a_time);
    fake::inject({fake::Call::read_input, 2, EIO});
    EXPECT_EQ(answers.next_word(), "12");
    EXPECT_EQ(answers.next_word(), "(end)");
    tell_read_error(answers.input());
    tell_read_error(answers.input());
    EXPECT_EQ(fake::written(os::standard_error), "tester: cannot read standard input: Input/output error\n");
    EXPECT_EQ(finish_console(), 1);
}

// A read error met while a number's answer is read to its end, after a refill, is told with the note on
// the number, and makes the status 1 (a change that dropped it went unseen by every test before).
TEST(TellReadError, AnErrorMetWhileANumberIsReadToItsEndIsTold)
{
    Answers answers("12abc");
    fake::inject({fake::Call::read_input, 1, fake::one_byte});  // "1", then "2abc", then the error
    fake::inject({fake::Call::read_input, 3, EIO});
    integer value = 0;
    ASSERT_TRUE(ask("", value));
    EXPECT_EQ(value, 12);
    EXPECT_EQ(fake::written(os::standard_error),
              "tester: cannot read standard input: Input/output error\n"
              "tester: line 1: '12abc' read as 12\n");
    EXPECT_EQ(finish_console(), 1);
}

// An answer that is not taken, from a file: it is told on standard error with the line it began on,
// shown up to the next whitespace, at most 40 bytes, a byte outside printable ASCII and UTF-8 as \xHH.
TEST(RejectAnswer, TellsTheAnswerAndItsLineWhenNotOnATerminal)
{
    struct Case {
        std::string input;  // whole numbers read until one is malformed
        bool real;          // read as reals instead
        fake::Delivery delivery;
        const char* told;
        const char* next;   // the word after the rejected line
    };
    const std::string refill_gap(buffer_size - 2, ' ');
    std::string many_lines;
    for (int line = 1; line <= 40000; ++line)
        many_lines += "1\n";
    const Case cases[] = {
        {"12\nthree 3\nnext", false, fake::Delivery::at_once, "tester: line 2: 'three' is not a number\n", "next"},
        {"12\nthree 3\nnext", false, fake::Delivery::line_at_a_time, "tester: line 2: 'three' is not a number\n",
         "next"},
        {"\n\n\n  +-5\nnext", false, fake::Delivery::at_once, "tester: line 4: '+-5' is not a number\n", "next"},
        {"1e 80\nnext", true, fake::Delivery::at_once, "tester: line 1: '1e' is not a number\n", "next"},
        {"2.5\n-.e5x\nnext", true, fake::Delivery::at_once, "tester: line 2: '-.e5x' is not a number\n", "next"},
        {std::string(50, 'x') + "\nnext", false, fake::Delivery::at_once,
         "tester: line 1: 'xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' is not a number\n", "next"},
        {"caf\xC3\xA9\t\x01" "b\nnext", false, fake::Delivery::at_once, "tester: line 1: 'caf\xC3\xA9' is not a number\n",
         "next"},
        {"caf\xC3\t\x01" "b\nnext", false, fake::Delivery::at_once, "tester: line 1: 'caf\\xC3' is not a number\n",
         "next"},
        {"\x7f\\'\nnext", false, fake::Delivery::at_once, "tester: line 1: '\\x7F\\'' is not a number\n", "next"},
        // The answer's start has left the buffer with a refill by the time the read fails.
        {"\n" + refill_gap + "1e+x\nnext", true, fake::Delivery::at_once, "tester: line 2: '1e+x' is not a number\n",
         "next"},
        {refill_gap + "0x" + std::string(60, '-') + "\nnext", false, fake::Delivery::at_once,
         "tester: line 1: '0x--------------------------------------' is not a number\n", "next"},
        // Only a line feed ends a line: lines ended by carriage return and line feed count once, and a
        // lone carriage return is whitespace within its line.
        {"1\r\n2\r\n\r\nabc\r\nnext", false, fake::Delivery::at_once, "tester: line 4: 'abc' is not a number\n",
         "next"},
        {"1\r2\r\rabc\nnext", false, fake::Delivery::at_once, "tester: line 1: 'abc' is not a number\n", "next"},
        {"1\r\n2\r3\nabc\rx\nnext", false, fake::Delivery::line_at_a_time,
         "tester: line 3: 'abc' is not a number\n", "next"},
        // Lines counted over many buffer loads.
        {many_lines + "abc\nnext", false, fake::Delivery::at_once, "tester: line 40001: 'abc' is not a number\n",
         "next"},
        // The end of input right after the answer.
        {"7\nabc", false, fake::Delivery::at_once, "tester: line 2: 'abc' is not a number\n", "(end)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "input \"" << c.input.substr(0, 40) << "\"");
        Answers answers(c.input, c.delivery);
        Read read;
        do {
            real number = 0;
            integer whole = 0;
            read = c.real ? answers.input().read(number) : answers.input().read(whole);
        } while (read == Read::answered);
        ASSERT_EQ(read, Read::malformed);
        reject_answer(answers.input());
        EXPECT_EQ(fake::written(os::standard_error), c.told);
        EXPECT_EQ(answers.next_word(), c.next);
        EXPECT_EQ(finish_console(), 0);  // telling an answer is no failure
    }
}

// An answer not taken is told whole wherever a refill cuts it: one that no number can begin, and one
// whose beginning the read consumed.
TEST(RejectAnswer, AnAnswerCutByARefillIsToldWhole)
{
    for (std::string answer : {"abcdef", "1e+xyz"}) {
        at_every_refill(answer + "\nnext", ' ', [&answer](const std::string& input) {
            Answers answers(input);
            real number = 0;
            ASSERT_EQ(answers.input().read(number), Read::malformed);
            EXPECT_TRUE(reject_answer(answers.input()));
            EXPECT_EQ(fake::written(os::standard_error), "tester: line 1: '" + answer + "' is not a number\n");
            EXPECT_EQ(answers.next_word(), "next");
            EXPECT_EQ(finish_console(), 0);
        });
    }
}

TEST(RejectAnswer, WithNoNumberBegunTellsNothing)
{
    // Nothing has been read, and then an answer already told: only the line is dropped.
    Answers answers("three 3\nfour\nnext\n");
    EXPECT_TRUE(reject_answer(answers.input()));
    integer value = 0;
    ASSERT_EQ(answers.input().read(value), Read::malformed);
    EXPECT_TRUE(reject_answer(answers.input()));
    EXPECT_TRUE(reject_answer(answers.input()));
    EXPECT_EQ(answers.next_word(), "(end)");
    EXPECT_EQ(fake::written(os::standard_error), "tester: line 2: 'four' is not a number\n");
}

TEST(RejectAnswer, AReadErrorWhileTheAnswerIsToldIsToldAfterIt)
{
    Answers answers("7\nab", fake::Delivery::line_at_a_time);
    fake::inject({fake::Call::read_input, 3, EIO});  // the read after "ab", to see where the answer ends
    integer value = 0;
    ASSERT_EQ(answers.input().read(value), Read::answered);
    ASSERT_EQ(answers.input().read(value), Read::malformed);
    EXPECT_FALSE(reject_answer(answers.input()));
    EXPECT_EQ(fake::written(os::standard_error),
              "tester: line 2: 'ab' is not a number\n"
              "tester: cannot read standard input: Input/output error\n");
    EXPECT_EQ(finish_console(), 1);
}

TEST(RejectAnswer, NamesNoLineOnATerminal)
{
    Answers answers("three\nnext\n", fake::Delivery::line_at_a_time);
    fake::set_terminal(os::standard_input, true);
    integer value = 0;
    ASSERT_EQ(answers.input().read(value), Read::malformed);
    EXPECT_TRUE(reject_answer(answers.input()));
    EXPECT_EQ(answers.next_word(), "next");
    EXPECT_EQ(fake::written(os::standard_error), "tester: 'three' is not a number\n");
}

// The dialogue tells how an answer was taken, and a limit reached, however the answers come: with the
// line of input each began on, but where they are typed at a terminal, where the note follows the line
// typed, before the next question (the terminal here does not echo what is typed).
TEST(TellTaken, TellsTheLineOnlyWhereTheAnswersAreNotTyped)
{
    for (bool terminal : {false, true}) {
        SCOPED_TRACE(terminal ? "terminal" : "file");
        Answers answers("8O\n1e39\nVerylonglastname-Smithers\n", fake::Delivery::line_at_a_time);
        fake::set_terminal(os::standard_input, terminal);
        fake::set_terminal(os::standard_output, terminal);
        fake::set_terminal(os::standard_error, terminal);
        integer whole = 0;
        real number = 0;
        char field[15];
        ASSERT_TRUE(ask("\nWhole: ", whole));
        ASSERT_TRUE(ask("\nReal: ", number));  // "O" is not a number: the question is asked again
        EXPECT_EQ(whole, 8);
        EXPECT_EQ(number, FLT_MAX);
        ASSERT_TRUE(ask("\nWord: ", field));
        EXPECT_STREQ(field, "Verylonglastna");
        tell_limit(answers.input(), "1 word reached, the most a test has");
        std::string line1 = terminal ? "" : "line 1: ", line2 = terminal ? "" : "line 2: ",
                    line3 = terminal ? "" : "line 3: ";
        // The rest of "8O", read with no line typed after its question, is told on a line of its own.
        EXPECT_EQ(fake::written(os::standard_error),
                  "tester: " + line1 + "'8O' read as 8\n" + (terminal ? "\n" : "") +
                  "tester: " + line1 + "'O' is not a number\n"
                  "tester: " + line2 + "'1e39' read as 3.40282e+38\n"
                  "tester: " + line3 + "'Verylonglastname-Smithers' cut to 14 bytes: 'Verylonglastna'\n"
                  "tester: " + line3 + "1 word reached, the most a test has\n");
        if (terminal) {
            EXPECT_EQ(fake::screen(),
                      "\nWhole: tester: '8O' read as 8\n"
                      "\nReal: \ntester: 'O' is not a number\n"
                      "\nReal: tester: '1e39' read as 3.40282e+38\n"
                      "\nWord: tester: 'Verylonglastname-Smithers' cut to 14 bytes: 'Verylonglastna'\n"
                      "tester: 1 word reached, the most a test has\n");
        }
    }
}

// An answer that no question took is told once the dialogue ends: what the reader holds, and from a file
// the rest of it, never waiting for input; a read error met while looking is not told.
TEST(TellUnread, TellsTheFirstAnswerLeftWithoutWaiting)
{
    const std::string far_blanks(buffer_size, ' ');
    struct Case {
        const char* label;
        std::string input;
        fake::Delivery delivery;
        bool terminal;
        bool file;
        std::size_t read_fault;  // the read that meets EIO, or 0
        std::string told;
    };
    const Case cases[] = {
        {"nothing left", "5\n", fake::Delivery::at_once, false, true, 0, ""},
        {"blanks left", "5\n \t\n\r\n", fake::Delivery::at_once, false, true, 0, ""},
        {"a word left", "5\n\nBob and more\n", fake::Delivery::at_once, false, true, 0,
         "tester: line 3: 'Bob' and what follows not read: the run had ended\n"},
        {"past the buffer, from a file", "5" + far_blanks + "Bob", fake::Delivery::at_once, false, true, 0,
         "tester: line 1: 'Bob' and what follows not read: the run had ended\n"},
        {"past the buffer, from a pipe", "5" + far_blanks + "Bob", fake::Delivery::at_once, false, false, 0, ""},
        {"a read error while looking", "5" + far_blanks + "Bob", fake::Delivery::at_once, false, true, 2, ""},
        {"typed on its line", "5 Bob\n", fake::Delivery::line_at_a_time, true, false, 0,
         "tester: 'Bob' and what follows not read: the run had ended\n"},
        {"not typed yet", "5\nBob\n", fake::Delivery::line_at_a_time, true, false, 0, ""},
        {"from a pipe, the last answer with no line feed", "5 Bob", fake::Delivery::at_once, false, false, 0,
         "tester: line 1: 'Bob' and what follows not read: the run had ended\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Answers answers(c.input, c.delivery);
        fake::set_terminal(os::standard_input, c.terminal);
        fake::set_input_file(c.file);
        if (c.read_fault != 0)
            fake::inject({fake::Call::read_input, c.read_fault, EIO});
        integer value = 0;
        ASSERT_TRUE(ask("", value));
        std::size_t reads = fake::calls(fake::Call::read_input);
        tell_unread(answers.input());
        EXPECT_EQ(fake::written(os::standard_error), c.told);
        if (!c.file) {
            EXPECT_EQ(fake::calls(fake::Call::read_input), reads);  // nothing more read, so no wait
        }
        EXPECT_EQ(finish_console(), 0);
    }
}

// A student or a record that the end of input cuts short is told with the line of its first answer, and
// none is told where it had none.
// A character is taken as soon as its byte has come, and one taken as typed, before more of the input
// came, is told as that byte alone: nothing more is read for the note, which could wait on a pipe whose
// writer waits for the next question (the rest once was, and shown in the note).
TEST(TellAnswer, ShowsTheCharacterTakenAloneReadingNothingMore)
{
    Answers answers("Exyz\n");
    fake::inject({fake::Call::read_input, 1, fake::one_byte});   // "E" alone
    fake::inject({fake::Call::input_ready, 2, fake::one_byte});  // and the rest not come yet
    char letter = 0;
    ASSERT_TRUE(ask("", letter));
    ASSERT_EQ(letter, 'E');
    ASSERT_EQ(answers.input().taken(), Taken::as_typed);
    std::size_t reads = fake::calls(fake::Call::read_input);
    tell_answer(answers.input(), {&letter, 1}, "is not a letter grade: 0 points");
    EXPECT_EQ(fake::calls(fake::Call::read_input), reads);
    EXPECT_EQ(fake::written(os::standard_error), "tester: line 1: 'E' is not a letter grade: 0 points\n");
    EXPECT_EQ(answers.next_word(), "xyz");
}

TEST(TellEndedInside, NamesTheFirstAnswersLine)
{
    Answers answers("");
    tell_ended_inside(0, "the input ended inside the student begun here, who has no row");
    tell_ended_inside(12, "the input ended inside the student begun here, who has no row");
    EXPECT_EQ(fake::written(os::standard_error),
              "tester: line 12: the input ended inside the student begun here, who has no row\n");
    EXPECT_EQ(finish_console(), 0);
}

}  // namespace
