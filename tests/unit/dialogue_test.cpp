// What the dialogue tells of the answers: one not taken, one taken otherwise than typed, a limit
// reached, an error that ended the input, the answers left unread, a student or record the end cut short.

#include "dialogue.h"

#include <cerrno>
#include <cfloat>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

#include "answers.h"
#include "buffer_size.h"
#include "fake_system.h"

namespace {

// The dialogue tells an error that ended a read, once, as a warning that sets the exit status.
TEST(WarnReadError, WarnsOnceOfTheErrorThatEndedTheInput)
{
    Answers answers("12\n", fake::Delivery::line_at_a_time);
    fake::inject({fake::Call::read_input, 2, EIO});
    EXPECT_EQ(answers.next_word(), "12");
    EXPECT_EQ(answers.next_word(), "(end)");
    warn_read_error(answers.input());
    warn_read_error(answers.input());
    EXPECT_EQ(fake::written(os::standard_error), "tester: cannot read standard input: Input/output error\n");
    EXPECT_EQ(finish_console(), 1);
}

// A read error met while a number's answer is read to its end for its note, after a refill, is told
// after the note on the number, and makes the status 1 (a change that dropped it went unseen by every
// test before). The number itself ends at its "a", without reading on.
TEST(WarnReadError, AnErrorMetWhileANumberIsReadToItsEndIsTold)
{
    Answers answers("12abc");
    fake::inject({fake::Call::read_input, 1, fake::one_byte});  // "1", then "2abc", then the error
    fake::inject({fake::Call::read_input, 3, EIO});
    integer value = 0;
    ASSERT_TRUE(ask("", value));
    EXPECT_EQ(value, 12);
    EXPECT_EQ(fake::written(os::standard_error),
              "tester: line 1: '12abc' read as 12\n"
              "tester: cannot read standard input: Input/output error\n");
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
TEST(NoteTaken, TellsTheLineOnlyWhereTheAnswersAreNotTyped)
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
        note_limit(answers.input(), "1 word reached, the most a test has");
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
TEST(NoteUnread, TellsTheFirstAnswerLeftWithoutWaiting)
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
        note_unread(answers.input());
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
TEST(NoteAnswer, ShowsTheCharacterTakenAloneReadingNothingMore)
{
    Answers answers("Exyz\n");
    fake::inject({fake::Call::read_input, 1, fake::one_byte});   // "E" alone
    fake::inject({fake::Call::input_ready, 2, fake::one_byte});  // and the rest not come yet
    char letter = 0;
    ASSERT_TRUE(ask("", letter));
    ASSERT_EQ(letter, 'E');
    ASSERT_EQ(answers.input().taken(), Taken::as_typed);
    std::size_t reads = fake::calls(fake::Call::read_input);
    note_answer(answers.input(), {&letter, 1}, "is not a letter grade: 0 points");
    EXPECT_EQ(fake::calls(fake::Call::read_input), reads);
    EXPECT_EQ(fake::written(os::standard_error), "tester: line 1: 'E' is not a letter grade: 0 points\n");
    EXPECT_EQ(answers.next_word(), "xyz");
}

TEST(NoteEndedInside, NamesTheFirstAnswersLine)
{
    Answers answers("");
    note_ended_inside(0, "the input ended inside the student begun here, who has no row");
    note_ended_inside(12, "the input ended inside the student begun here, who has no row");
    EXPECT_EQ(fake::written(os::standard_error),
              "tester: line 12: the input ended inside the student begun here, who has no row\n");
    EXPECT_EQ(finish_console(), 0);
}

// The notes on the words and letters tested here, a letter grade being one of A, B, C, D, F in either case.
bool takes_letter(char c)
{
    return std::string_view("ABCDFabcdf").find(c) != std::string_view::npos;
}
const Untaken letter_grade{"is not a letter grade: 0 points", ": not a letter grade, 0 points"};

// Asks the questions that `form` names, one a character: w a word of 14 bytes at most, i a whole
// number, r a real, c a letter grade; returns false where the input ends before one.
bool ask_form(std::string_view form)
{
    for (char question : form) {
        char field[15];
        integer whole = 0;
        real number = 0;
        char letter = 0;
        bool answered = question == 'w'   ? ask("", field)
                        : question == 'i' ? ask("", whole)
                        : question == 'r' ? ask("", number)
                                          : ask("", letter, takes_letter, letter_grade);
        if (!answered)
            return false;
    }
    return true;
}

const std::string goes_on = "' and the rest of this line go to the next questions\n";

// An answer taken with no note of its own from a line that an earlier answer was taken from is told, once
// a line: an answer with a note of its own gets no second one, and the next taken silently does.
TEST(NoteShared, TellsTheFirstSilentAnswerFromALineAnEarlierOneWasTakenFrom)
{
    struct Case {
        const char* label;
        std::string input;
        const char* form;
        std::string told;
        const char* next;  // the word after the questions
    };
    const std::string zeros(buffer_size, '0');
    const Case cases[] = {
        {"two words", "Mary Ann\n", "ww", "tester: line 1: 'Ann" + goes_on, "(end)"},
        {"one answer a line", "Mary\nAnn\n", "ww", "", "(end)"},
        {"once a line", "Mary Ann Lee 3\n", "wwwi", "tester: line 1: 'Ann" + goes_on, "(end)"},
        {"each line once", "a b c\nd e f\n", "wwwwww",
         "tester: line 1: 'b" + goes_on + "tester: line 2: 'e" + goes_on, "(end)"},
        {"the line after blank ones", "a\n\n\n b c\n", "www", "tester: line 4: 'c" + goes_on, "(end)"},
        {"lines ended by CR LF", "a\r\nb c\r\n", "www", "tester: line 2: 'c" + goes_on, "(end)"},
        {"the last answer with no line feed", "a b", "ww", "tester: line 1: 'b" + goes_on, "(end)"},
        // A note of its own, and then the next answer from the line told.
        {"read as, then the rest", "3,5 x y\n", "rww",
         "tester: line 1: '3,5' read as 3\ntester: line 1: ',5" + goes_on, "y"},
        {"cut, then the next", "a Verylonglastname-Smithers 9 8\n", "wwii",
         "tester: line 1: 'Verylonglastname-Smithers' cut to 14 bytes: 'Verylonglastna'\n"
         "tester: line 1: '9" + goes_on, "(end)"},
        {"not a letter grade, then the next", "3 E 4 A\n", "icic",
         "tester: line 1: 'E' is not a letter grade: 0 points\ntester: line 1: '4" + goes_on, "(end)"},
        {"a letter from a longer word", "3 Ex\n", "ic",
         "tester: line 1: 'Ex' read as E: not a letter grade, 0 points\n", "x"},
        {"a letter as typed", "3 A\n", "ic", "tester: line 1: 'A" + goes_on, "(end)"},
        // A rejected answer drops its line: the question's answer from the next is first on its line.
        {"a rejected answer", "1 x\n2 3\n", "ii", "tester: line 1: 'x' is not a number\n", "3"},
        // Shown from where it began, however many refills it spanned.
        {"a long number", "a " + zeros + "7\n", "wr", "tester: line 1: '" + std::string(40, '0') + goes_on, "(end)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Answers answers(c.input, fake::Delivery::line_at_a_time);
        ASSERT_TRUE(ask_form(c.form));
        EXPECT_EQ(fake::written(os::standard_error), c.told);
        EXPECT_EQ(answers.next_word(), c.next);
        EXPECT_EQ(finish_console(), 0);
    }
}

// An answer left unread when the run ends is told as that alone.
TEST(NoteShared, AnAnswerLeftUnreadIsToldOnlyAsUnread)
{
    Answers answers("5 more\n");
    ASSERT_TRUE(ask_form("i"));
    note_unread(answers.input());
    EXPECT_EQ(fake::written(os::standard_error),
              "tester: line 1: 'more' and what follows not read: the run had ended\n");
}

// Only the answer that a read began on the line of the one before is told: a read outside a question
// leaves nothing that a later answer, on a line of its own, could be told by.
TEST(NoteShared, ALaterAnswerOnALineOfItsOwnIsNotTold)
{
    Answers answers("a b\nc\n");
    EXPECT_EQ(answers.next_word(), "a");
    EXPECT_EQ(answers.next_word(), "b");
    ASSERT_TRUE(ask_form("w"));
    EXPECT_EQ(fake::written(os::standard_error), "");
}

// A character taken at once, before the rest of its line came, is shown as its byte alone: nothing more
// is read for the note, which could wait on a pipe.
TEST(NoteShared, ShowsACharacterTakenAtOnceAloneReadingNothingMore)
{
    Answers answers("3 A\n");
    fake::inject({fake::Call::read_input, 1, fake::one_byte});   // "3"
    fake::inject({fake::Call::read_input, 2, fake::one_byte});   // " "
    fake::inject({fake::Call::read_input, 3, fake::one_byte});   // "A"
    integer hours = 0;
    ASSERT_TRUE(ask("", hours));
    // The second look after the letter's line: before the read of "A", and after it, for the rest.
    fake::inject({fake::Call::input_ready, fake::calls(fake::Call::input_ready) + 2, fake::one_byte});
    char letter = 0;
    std::size_t reads = fake::calls(fake::Call::read_input);
    ASSERT_TRUE(ask("", letter, takes_letter, letter_grade));
    EXPECT_EQ(letter, 'A');
    EXPECT_EQ(fake::calls(fake::Call::read_input), reads + 1);
    EXPECT_EQ(fake::written(os::standard_error), "tester: line 1: 'A" + goes_on);
}

// At a terminal the note names no line, and comes after the prompt of the question that took the answer,
// on a line of its own as the answer came with no line typed after that prompt.
TEST(NoteShared, NamesNoLineOnATerminalAndFollowsThePrompt)
{
    Answers answers("Mary Ann\nLee\n", fake::Delivery::line_at_a_time);
    fake::set_terminal(os::standard_input, true);
    fake::set_terminal(os::standard_output, true);
    fake::set_terminal(os::standard_error, true);
    char field[15];
    ASSERT_TRUE(ask("\nFirst: ", field));
    ASSERT_TRUE(ask("\nLast: ", field));
    ASSERT_TRUE(ask("\nNext: ", field));
    EXPECT_EQ(fake::screen(), "\nFirst: \nLast: \ntester: 'Ann" + goes_on + "\nNext: ");
}

// A word whose kept bytes are not UTF-8 text is told once a run, after its own note; one whose bytes not
// UTF-8 were cut off is not.
TEST(NoteWord, TellsTheFirstWordNotUtf8)
{
    struct Case {
        const char* label;
        std::string input;
        std::string told;
    };
    const std::string not_utf8 = "' is not UTF-8 text; its bytes are kept as they are\n";
    const Case cases[] = {
        {"UTF-8", "M\xC3\xBCller\ncaf\xC3\xA9\n", ""},
        {"Windows-1252", "Jos\xE9\nM\xFCller\n", "tester: line 1: 'Jos\\xE9" + not_utf8},
        {"the second word", "Ann\nJos\xE9\n", "tester: line 2: 'Jos\\xE9" + not_utf8},
        {"cut off", "Verylongclassn\xE9\nAnn\n",
         "tester: line 1: 'Verylongclassn\\xE9' cut to 14 bytes: 'Verylongclassn'\n"},
        {"kept by the cut", "Josefina-Marc\xED" "a-Luisa\nAnn\n",
         "tester: line 1: 'Josefina-Marc\\xEDa-Luisa' cut to 14 bytes: 'Josefina-Marc\\xED'\n"
         "tester: line 1: 'Josefina-Marc\\xED" + not_utf8},
        {"after a zero byte", std::string("ab\0\xE9\nAnn\n", 8),
         "tester: line 1: 'ab\\x00\\xE9' cut to 2 bytes: 'ab'\n"},
        {"one byte", "\xE9\nAnn\n", "tester: line 1: '\\xE9" + not_utf8},
        {"going to the next question", "Ann Jos\xE9\n",
         "tester: line 1: 'Jos\\xE9" + goes_on + "tester: line 1: 'Jos\\xE9" + not_utf8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Answers answers(c.input);
        ASSERT_TRUE(ask_form("ww"));
        EXPECT_EQ(fake::written(os::standard_error), c.told);
        EXPECT_EQ(finish_console(), 0);
    }
}

// Every word whose kept bytes begin with =, +, - or @, longer than one byte and not a number as a real is
// read, is told as one that a spreadsheet may read as a formula, after its other notes.
TEST(NoteWord, TellsEachWordASpreadsheetMayReadAsAFormula)
{
    struct Case {
        std::string word;
        bool told;
    };
    const Case cases[] = {
        {"=HYPERLINK(1)", true}, {"=5", true},   {"@5", true},   {"+x", true},   {"-5a", true},
        {"--", true},            {"-5e", true},  {"-5e+", true}, {"-inf", true}, {"-0x1A", true},
        {"-5", false},           {"-5.", false}, {"-.5", false}, {"+2e3", false}, {"-1e39", false},
        {"+0", false},           {"-", false},   {"=", false},   {"@", false},   {"Smith", false},
        {"5=", false},           {"\xC3\xA9=", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Answers answers(c.word + "\n");
        ASSERT_TRUE(ask_form("w"));
        std::string told = c.told ? "tester: line 1: '" + c.word + "' begins with '" + c.word.substr(0, 1) +
                                        "': a spreadsheet may read it as a formula\n"
                                  : "";
        EXPECT_EQ(fake::written(os::standard_error), told);
        EXPECT_EQ(finish_console(), 0);
    }
}

TEST(NoteWord, AFormulaIsToldAsKeptAfterTheOtherNotes)
{
    Answers answers("x =HYPERLINK(\"http://example.invalid\",\"click\")\n=Jos\xE9\n");
    ASSERT_TRUE(ask_form("www"));
    EXPECT_EQ(fake::written(os::standard_error),
              "tester: line 1: '=HYPERLINK(\"http://example.invalid\",\"cli' cut to 14 bytes: '=HYPERLINK(\"ht'\n"
              "tester: line 1: '=HYPERLINK(\"ht' begins with '=': a spreadsheet may read it as a formula\n"
              "tester: line 2: '=Jos\\xE9' is not UTF-8 text; its bytes are kept as they are\n"
              "tester: line 2: '=Jos\\xE9' begins with '=': a spreadsheet may read it as a formula\n");
}

// A letter from a longer word is told as read as its first byte, and where it is no letter grade, that
// too in the same note: once, not twice.
TEST(NoteCharacter, TellsALetterThatIsNoGradeInOneNote)
{
    struct Case {
        std::string input;
        std::string told;
    };
    const Case cases[] = {
        {"A\n", ""},
        {"f\n", ""},
        {"e\n", "tester: line 1: 'e' is not a letter grade: 0 points\n"},
        {",\n", "tester: line 1: ',' is not a letter grade: 0 points\n"},
        {"Ex\n", "tester: line 1: 'Ex' read as E: not a letter grade, 0 points\n"},
        {"E+\n", "tester: line 1: 'E+' read as E: not a letter grade, 0 points\n"},
        {",5\n", "tester: line 1: ',5' read as ,: not a letter grade, 0 points\n"},
        {"\xC3\xA9t\xC3\xA9\n", "tester: line 1: '\xC3\xA9t\xC3\xA9' read as \\xC3: not a letter grade, 0 points\n"},
        {"B+\n", "tester: line 1: 'B+' read as B\n"},
        {"Fx\n", "tester: line 1: 'Fx' read as F\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Answers answers(c.input);
        char letter = 0;
        ASSERT_TRUE(ask("", letter, takes_letter, letter_grade));
        EXPECT_EQ(letter, c.input[0]);
        EXPECT_EQ(fake::written(os::standard_error), c.told);
        EXPECT_EQ(finish_console(), 0);
    }
}

// At a terminal a letter's note names no line, whether the letter was typed alone or began a word.
TEST(NoteCharacter, NamesNoLineOnATerminal)
{
    Answers answers("e\nEx\n", fake::Delivery::line_at_a_time);
    fake::set_terminal(os::standard_input, true);
    fake::set_terminal(os::standard_output, true);
    fake::set_terminal(os::standard_error, true);
    char letter = 0;
    ASSERT_TRUE(ask("\nGrade: ", letter, takes_letter, letter_grade));
    ASSERT_TRUE(ask("\nGrade: ", letter, takes_letter, letter_grade));
    EXPECT_EQ(fake::screen(), "\nGrade: tester: 'e' is not a letter grade: 0 points\n"
                              "\nGrade: tester: 'Ex' read as E: not a letter grade, 0 points\n");
}

// The rest of a letter's word, read ahead for its note, may meet a read error: told after the note, and
// the status is 1 (an error dropped there went unseen before).
TEST(NoteCharacter, AReadErrorMetWhileTheNoteLooksAheadIsTold)
{
    for (std::string word : {"Exyz", "Bxyz"}) {
        SCOPED_TRACE(word);
        Answers answers(word + "\n");
        fake::inject({fake::Call::read_input, 1, fake::one_byte});  // the letter
        fake::inject({fake::Call::read_input, 2, fake::one_byte});  // the byte after it, so a longer word
        fake::inject({fake::Call::read_input, 3, EIO});             // the rest, for the note
        char letter = 0;
        ASSERT_TRUE(ask("", letter, takes_letter, letter_grade));
        std::string read_as = word[0] == 'E' ? "read as E: not a letter grade, 0 points" : "read as B";
        EXPECT_EQ(fake::written(os::standard_error),
                  "tester: line 1: '" + word.substr(0, 2) + "' " + read_as + "\n"
                  "tester: cannot read standard input: Input/output error\n");
        EXPECT_EQ(finish_console(), 1);
    }
}

// The end of input inside a student's grades is told with the line of the student's first answer, and
// with what the row holds; at a terminal, with no line.
TEST(NoteEndedAt, TellsWhatTheRowHolds)
{
    for (bool terminal : {false, true}) {
        SCOPED_TRACE(terminal ? "terminal" : "file");
        Answers answers("");
        fake::set_terminal(os::standard_input, terminal);
        note_ended_at(12, "assignment", 3, 2, "grade", "grades");
        note_ended_at(2, "class", 1, 0, "class", "classes");
        std::string line12 = terminal ? "" : "line 12: ", line2 = terminal ? "" : "line 2: ";
        EXPECT_EQ(fake::written(os::standard_error),
                  "tester: " + line12 +
                      "the input ended at assignment no. 3 of the student begun here; the row holds 2 grades\n"
                      "tester: " + line2 +
                      "the input ended at class no. 1 of the student begun here; the row holds no class\n");
        EXPECT_EQ(finish_console(), 0);
    }
}

// The row holds no grade, one, or more: each said as it is said.
TEST(NoteEndedAt, SaysNoneOneOrMany)
{
    struct Case {
        integer number;
        integer held;
        const char* told;
    };
    const Case cases[] = {
        {1, 0, "1 of the student begun here; the row holds no grade\n"},
        {2, 1, "2 of the student begun here; the row holds 1 grade\n"},
        {100, 99, "100 of the student begun here; the row holds 99 grades\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        Answers answers("");
        note_ended_at(12, "assignment", c.number, c.held, "grade", "grades");
        EXPECT_EQ(fake::written(os::standard_error),
                  std::string("tester: line 12: the input ended at assignment no. ") + c.told);
    }
}

// Each form of note on an answer, as one line on standard error after the program's name, naming the line
// the answer began on.
TEST(NoteAnswerRead, EachFormIsOneLineNamingTheAnswersLine)
{
    struct Case {
        std::string input;
        const char* form;  // as ask_form() reads it
        const char* told;
    };
    const Case cases[] = {
        {"1\n2\nthree\n4\n", "iii", "tester: line 3: 'three' is not a number\n"},
        {"M\xC3\xBCller\n1\n", "i", "tester: line 1: 'M\xC3\xBCller' is not a number\n"},
        {"\n\n\n\n\n\n8O\n", "i", "tester: line 7: '8O' read as 8\n"},
        {"\n123456\n", "i", "tester: line 2: '123456' read as -7616\n"},
        {std::string(40000, '\n') + "1e39\n", "r", "tester: line 40001: '1e39' read as 3.40282e+38\n"},
        {"\n\n\n\nVerylonglastname-Smithers\n", "w",
         "tester: line 5: 'Verylonglastname-Smithers' cut to 14 bytes: 'Verylonglastna'\n"},
        {"\n\n\n\n\xC3\x98sterg\xC3\xA5rd-M\xC3\xBCller\n", "w",
         "tester: line 5: '\xC3\x98sterg\xC3\xA5rd-M\xC3\xBCller' cut to 13 bytes: '\xC3\x98sterg\xC3\xA5rd-M'\n"},
        {"\n\n\n\nEx\n", "c", "tester: line 5: 'Ex' read as E: not a letter grade, 0 points\n"},
        {"\n\nJos\xE9\n", "w", "tester: line 3: 'Jos\\xE9' is not UTF-8 text; its bytes are kept as they are\n"},
        {"\n\n\n=HYPERLINK(1)\n", "w",
         "tester: line 4: '=HYPERLINK(1)' begins with '=': a spreadsheet may read it as a formula\n"},
        {"\n\n\n@5\n", "w", "tester: line 4: '@5' begins with '@': a spreadsheet may read it as a formula\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        Answers answers(c.input);
        ASSERT_TRUE(ask_form(c.form));
        EXPECT_EQ(fake::written(os::standard_error), c.told);
        EXPECT_EQ(finish_console(), 0);  // a note is no failure
    }
}

// A limit reached is noted with the line of the answer that reached it.
TEST(NoteLimit, NamesTheLineOfTheAnswerThatReachedIt)
{
    Answers answers(std::string(104, '\n') + "7\n");
    ASSERT_TRUE(ask_form("i"));
    note_limit(answers.input(), "100 grades reached, the most a student has");
    EXPECT_EQ(fake::written(os::standard_error), "tester: line 105: 100 grades reached, the most a student has\n");
    EXPECT_EQ(finish_console(), 0);
}

// Where standard error is a file of its own, the notes of the dialogue wait for the console's next block:
// they go out before the program waits for the next answer, after the prompt that asks for it, and at the
// end; where the two share a file, each goes out right after the prompt of its question.
TEST(NoteAnswerRead, HeldNotesGoOutBeforeTheNextWait)
{
    const std::string cut = "tester: line 1: 'Verylonglastname-Smithers' cut to 14 bytes: 'Verylonglastna'\n";
    const std::string read_as = "tester: line 2: '8O' read as 8\n";
    for (bool separate : {true, false}) {
        SCOPED_TRACE(separate ? "separate files" : "one file");
        Answers answers("Verylonglastname-Smithers\n8O\n", fake::Delivery::line_at_a_time);
        fake::set_separate_outputs(separate);
        start_console("tester");
        char field[15];
        integer whole = 0;
        ASSERT_TRUE(ask("\nFirst: ", field));
        EXPECT_EQ(fake::written(os::standard_error), separate ? "" : cut);
        ASSERT_TRUE(ask("\nWhole: ", whole));
        EXPECT_EQ(fake::screen(), separate ? "\nFirst: \nWhole: " + cut : "\nFirst: " + cut + "\nWhole: " + read_as);
        console << "\nDone";
        EXPECT_EQ(finish_console(), 0);
        EXPECT_EQ(fake::screen(), separate ? "\nFirst: \nWhole: " + cut + "\nDone" + read_as
                                           : "\nFirst: " + cut + "\nWhole: " + read_as + "\nDone");
    }
}

}  // namespace
