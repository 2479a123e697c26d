#include "outputs.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "buffer_size.h"
#include "console.h"
#include "dialogue.h"
#include "fake_system.h"
#include "fresh_console.h"
#include "report.h"
#include "standard_error.h"

namespace {

using fake::Call;

// The console may wait on a slow reader when its buffer is full: the reports' finished rows are on disk
// before it writes.
TEST_F(OutputTest, AFullConsoleWritesTheReportsFirst)
{
    Report otpt{"report.txt"};
    otpt << "\nfinished row";
    otpt.end_row();
    console << std::string(buffer_size, 'x') << "y";
    EXPECT_EQ(fake::written(os::standard_output), std::string(buffer_size, 'x'));
    EXPECT_EQ(fake::file("report.txt"), "\r\nfinished row");
    otpt.close();
}

// Each failure of a report or of the console: one warning naming it, the exit status 1, and the other
// stream untouched.
TEST_F(OutputTest, FailuresWarnOnceAndSetTheExitStatus)
{
    struct Case {
        fake::Fault fault;
        const char* warning;
        const char* console;  // what reaches standard output
        const char* report;   // the report file afterwards, or nullptr for none
        fake::Fault also = {Call::close_report, 0, 0};  // a second fault in the same run
    };
    const Case cases[] = {
        // Looked at as the run starts (held, or else its folder checked: one call), the report is created
        // with the first row: the second call.
        {{Call::open_report, 2, EISDIR}, "tester: cannot create report.txt: Is a directory\n", "\nfirst\nsecond",
         nullptr},
        {{Call::open_report, 2, EACCES}, "tester: cannot create report.txt: Permission denied\n",
         "\nfirst\nsecond", nullptr},
        // The console is empty at the first flush, so the first write is the report's.
        {{Call::write, 1, ENOSPC}, "tester: cannot write report.txt: No space left on device\n", "\nfirst\nsecond",
         ""},
        {{Call::write, 1, EFBIG}, "tester: cannot write report.txt: File too large\n", "\nfirst\nsecond", ""},
        {{Call::write, 2, EIO}, "tester: cannot write report.txt: Input/output error\n", "\nfirst\nsecond",
         "\r\nrow one"},
        {{Call::write, 3, EPIPE}, "tester: cannot write standard output: Broken pipe\n", "", "\r\nrow one\r\nrow two"},
        {{Call::write, 4, ENOSPC}, "tester: cannot write standard output: No space left on device\n", "\nfirst",
         "\r\nrow one\r\nrow two"},
        {{Call::close_report, 1, EIO}, "tester: cannot write report.txt: Input/output error\n", "\nfirst\nsecond",
         "\r\nrow one\r\nrow two"},
        {{Call::close_report, 1, ENOSPC}, "tester: cannot write report.txt: No space left on device\n",
         "\nfirst\nsecond", "\r\nrow one\r\nrow two"},
        // A wait on a stream that was not ready fails with the wait's own error: the report's, or that of a
        // standard output whose reader has gone (a change that told another went unseen before).
        {{Call::wait_for_output, 1, EIO}, "tester: cannot write report.txt: Input/output error\n", "\nfirst\nsecond",
         "", {Call::write, 1, EAGAIN}},
        {{Call::wait_for_output, 1, EPIPE}, "tester: cannot write standard output: Broken pipe\n", "",
         "\r\nrow one\r\nrow two", {Call::write, 3, EAGAIN}},
        // A report that failed to be written and then fails to close is still warned about once.
        {{Call::write, 1, ENOSPC}, "tester: cannot write report.txt: No space left on device\n", "\nfirst\nsecond",
         "", {Call::close_report, 1, EIO}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << fake::name_of(c.fault.call) << " " << c.fault.nth << " error "
                                        << c.fault.error);
        fake::start("");
        fake::inject(c.fault);
        fake::inject(c.also);
        start_console("tester");
        {
            Report otpt{"report.txt"};
            otpt << "\nrow one";
            otpt.end_row();
            flush_output();  // the report's first write
            console << "\nfirst";
            otpt << "\nrow two";
            otpt.end_row();
            flush_output();  // the report's, then the console's
            console << "\nsecond";
            otpt.close();
        }
        EXPECT_EQ(finish_console(), 1);  // the console's last write
        EXPECT_EQ(fake::written(os::standard_error), c.warning);
        EXPECT_EQ(fake::written(os::standard_output), c.console);
        if (c.report)
            EXPECT_EQ(fake::file("report.txt"), c.report);
        else
            EXPECT_EQ(fake::file("report.txt"), std::nullopt);
    }
}

// A failure met while the outputs are written out is told after every write-out, never from inside one:
// the console's text and the notes held go out before the warning, and of two failures met together the
// console's is told first.
TEST_F(OutputTest, FailuresAreToldAfterTheWriteOuts)
{
    struct Case {
        bool separate;     // standard error a file of its own, where the note is held
        bool fill_report;  // the report's buffer filled, which writes it out; else a flush
        std::vector<fake::Fault> faults;
        const char* screen;
    };
    // Each writes a prompt, a note on it (which writes the prompt out), more console text and a row, then
    // fills the report's buffer or flushes: the report's first write is the write after the prompt, or
    // after the note where it is not held. No write of the report succeeds.
    const Case cases[] = {
        {true, false, {{Call::write, 2, ENOSPC}},
         "\nPrompt: \nmore"
         "tester: line 1: x\n"
         "tester: cannot write report.txt: No space left on device\n"},
        {true, false, {{Call::write, 2, EIO}, {Call::write, 3, EPIPE}},
         "\nPrompt: tester: line 1: x\n"
         "tester: cannot write standard output: Broken pipe\n"
         "tester: cannot write report.txt: Input/output error\n"},
        {false, false, {{Call::write, 3, EFBIG}},
         "\nPrompt: tester: line 1: x\n\nmore"
         "tester: cannot write report.txt: File too large\n"},
        {true, true, {{Call::write, 2, ENOSPC}},
         "\nPrompt: \nmore"
         "tester: line 1: x\n"
         "tester: cannot write report.txt: No space left on device\n"},
        {true, true, {{Call::write, 2, ENOSPC}, {Call::write, 3, EPIPE}},
         "\nPrompt: tester: line 1: x\n"
         "tester: cannot write standard output: Broken pipe\n"
         "tester: cannot write report.txt: No space left on device\n"},
        {false, true, {{Call::write, 3, EIO}},
         "\nPrompt: tester: line 1: x\n\nmore"
         "tester: cannot write report.txt: Input/output error\n"},
    };
    const std::string whole_buffer = "\n" + std::string(64 * 1024 - 2, 'r');  // stored as "\r\nrrr..."
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.separate ? "separate files, " : "one file, ")
                                        << (c.fill_report ? "report filled" : "flushed") << ", "
                                        << c.faults.size() << " faults");
        fake::start("");
        fake::set_separate_outputs(c.separate);
        for (const fake::Fault& fault : c.faults)
            fake::inject(fault);
        start_console("tester");
        {
            Report otpt{"report.txt"};
            console << "\nPrompt: ";
            note(1, {"x"});
            console << "\nmore";
            if (c.fill_report) {
                otpt << "\nfirst row";
                otpt.end_row();
                otpt << whole_buffer << "\nnext";
            } else {
                otpt << "\nrow";
                otpt.end_row();
                flush_output();
            }
            EXPECT_EQ(fake::screen(), c.screen);
            otpt.close();
        }
        EXPECT_EQ(finish_console(), 1);
        EXPECT_EQ(fake::screen(), c.screen);
        EXPECT_EQ(fake::file("report.txt"), "");
    }
}

// Where the notes are held, a standard error that fills up is written out alone: the console's text waits
// for its own block.
TEST_F(OutputTest, AFullStandardErrorIsWrittenOutAlone)
{
    fake::start("");
    fake::set_separate_outputs(true);
    start_console("tester");
    console << "\nPrompt: ";
    std::string notes;
    for (int i = 0; notes.size() <= 64 * 1024; ++i) {
        if (i == 1)
            console << "\nheld";  // after the first note, which wrote the prompt out
        note(no_line, {"line ", std::to_string(i), ": '", std::string(100, 'x'), "' is not a number"});
        notes += "tester: line " + std::to_string(i) + ": '" + std::string(100, 'x') + "' is not a number\n";
    }
    EXPECT_EQ(fake::calls(Call::write), 2u);
    EXPECT_EQ(fake::written(os::standard_output), "\nPrompt: ");
    EXPECT_EQ(fake::written(os::standard_error), notes.substr(0, 64 * 1024));
    EXPECT_EQ(finish_console(), 0);
    EXPECT_EQ(fake::written(os::standard_output), "\nPrompt: \nheld");
    EXPECT_EQ(fake::written(os::standard_error), notes);
}

// Where standard error is a file of its own, no order between it and the console shows: the notes on the
// answers wait for the console's next block, so that many notes cost few writes (the console's text before
// the first note is written out then, so that a console that cannot be written is told ahead of every
// note). A warning still goes out at once, after the notes told before it. Where the two share a file,
// each note goes out at once, after the console text before it.
TEST_F(OutputTest, NotesWaitForTheConsolesBlockOnlyWhereStandardErrorIsAFileOfItsOwn)
{
    for (bool separate : {true, false}) {
        SCOPED_TRACE(separate ? "separate files" : "one file");
        fake::start("");
        fake::set_separate_outputs(separate);
        start_console("tester");
        std::string notes;
        for (int i = 0; i < 1000; ++i) {
            console << "\nPrompt: ";
            note(no_line, {"line ", std::to_string(i), ": x"});
            notes += "tester: line " + std::to_string(i) + ": x\n";
        }
        EXPECT_EQ(fake::written(os::standard_error), separate ? "" : notes);
        std::size_t writes = fake::calls(Call::write);
        EXPECT_EQ(writes, separate ? 1u : 2000u);  // each note after the console text before it
        EXPECT_EQ(fake::written(os::standard_output).substr(0, 9), "\nPrompt: ");
        console << std::string(buffer_size, '.');  // the console's first block goes out, and the notes
        EXPECT_EQ(fake::written(os::standard_error), notes);
        warn({"a warning"});
        EXPECT_EQ(fake::written(os::standard_error), notes + "tester: a warning\n");
        note(1000, {"x"});
        EXPECT_EQ(finish_console(), 1);  // the warning's failure
        EXPECT_EQ(fake::written(os::standard_error), notes + "tester: a warning\ntester: line 1000: x\n");
        if (separate) {
            EXPECT_LE(fake::calls(Call::write), 6u);
        }
    }
}

TEST_F(OutputTest, AWarningFollowsTheConsoleTextBeforeIt)
{
    struct Case {
        bool terminals;     // standard output and standard error are terminals
        const char* typed;  // an answer typed on the terminal after the console text, or none
        const char* console;
        const char* screen;
    };
    // Only where the console's text is on the same screen does a warning start a line of its own, and
    // not when the Enter of a typed answer has ended the line already.
    const Case cases[] = {
        {true, nullptr, "\nWelcome", "\nWelcome\ntester: cannot create report.txt: Is a directory\n"},
        {true, nullptr, "\nWelcome\n", "\nWelcome\ntester: cannot create report.txt: Is a directory\n"},
        {true, nullptr, "", "tester: cannot create report.txt: Is a directory\n"},
        {true, "Biology\n", "\nEnter Major: ", "\nEnter Major: tester: cannot create report.txt: Is a directory\n"},
        {false, nullptr, "\nWelcome", "\nWelcometester: cannot create report.txt: Is a directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.terminals ? "terminal, " : "pipe, ") << '"' << c.console << '"');
        fake::start(c.typed ? c.typed : "", fake::Delivery::line_at_a_time);
        for (os::File file : {os::standard_input, os::standard_output, os::standard_error})
            fake::set_terminal(file, c.terminals);
        fake::inject({Call::open_report, 1, EISDIR});
        start_console("tester");
        console << c.console;
        if (c.typed) {
            char answer[16];
            ASSERT_EQ(console_input.read(answer, sizeof answer), Read::answered);
        }
        Report otpt{"report.txt"};
        EXPECT_EQ(fake::screen(), c.screen);
        otpt.close();
    }
    // Standard output sent elsewhere: the warning on the terminal follows nothing of it.
    fake::start("");
    fake::set_terminal(os::standard_error, true);
    fake::inject({Call::open_report, 1, EISDIR});
    start_console("tester");
    console << "\nWelcome";
    Report otpt{"report.txt"};
    EXPECT_EQ(fake::written(os::standard_error), "tester: cannot create report.txt: Is a directory\n");
    otpt.close();
}

}  // namespace
