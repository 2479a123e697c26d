#include "report.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "buffer_size.h"
#include "console.h"
#include "dialogue.h"
#include "fake_system.h"
#include "fresh_console.h"
#include "outputs.h"

namespace {

using fake::Call;

// The reports share one buffer made with the program: a second report while one is open is refused, and
// the first keeps every byte.
TEST(Report, ASecondWhileOneIsOpenIsRefusedAndTheFirstKeepsItsRows)
{
    fake::start("");
    start_console("tester");
    {
        Report first{"first.txt"};
        first << "\nrow 1";
        first.end_row();
        {
            Report second{"second.txt"};
            second << "\nsecond's row";
            second.end_row();
            second.close();
        }
        first << "\nrow 2";
        first.end_row();
        first.close();
    }
    EXPECT_EQ(fake::file("first.txt"), "\r\nrow 1\r\nrow 2");
    EXPECT_EQ(fake::file("second.txt"), std::nullopt);
    EXPECT_EQ(fake::written(os::standard_error), "tester: cannot create second.txt: Too many open files\n");
    EXPECT_EQ(finish_console(), 1);

    // Once the first is closed, the next is made as usual.
    fake::start("");
    start_console("tester");
    {
        Report next{"next.txt"};
        next << "\nrow";
        next.end_row();
        next.close();
    }
    EXPECT_EQ(fake::file("next.txt"), "\r\nrow");
    EXPECT_EQ(finish_console(), 0);
}

// A report that close() did not close, as where the program leaves by another way, is let go: its file
// closed, the rows it still holds not written, nothing told; the next report is made as usual.
TEST(Report, LeftWithoutCloseWritesNothingMoreAndLetsItsFileGo)
{
    fake::start("");
    start_console("tester");
    {
        Report otpt{"report.txt"};
        otpt << "\nfirst";
        otpt.end_row();
        otpt << "\nsecond";
        otpt.end_row();
    }
    EXPECT_EQ(fake::file("report.txt"), "\r\nfirst");
    EXPECT_EQ(fake::calls(Call::close_report), 1u);
    {
        // Never made, it has no file to let go.
        Report unmade{"unmade.txt"};
        unmade << "\nunfinished";
    }
    EXPECT_EQ(fake::file("unmade.txt"), std::nullopt);
    EXPECT_EQ(fake::calls(Call::close_report), 1u);
    {
        Report next{"next.txt"};
        next << "\nrow";
        next.end_row();
        next.close();
    }
    EXPECT_EQ(fake::file("next.txt"), "\r\nrow");
    EXPECT_EQ(fake::written(os::standard_error), "");
    EXPECT_EQ(finish_console(), 0);
}

// A report whose file lost its name while it was written holds nothing: said once, at its close.
TEST(Report, RemovedWhileWrittenIsToldAtItsClose)
{
    fake::start("");
    fake::inject({fake::Call::close_report, 1, os::error_removed});
    start_console("tester");
    {
        Report report{"report.txt"};
        report << "\nrow";
        report.end_row();
        EXPECT_EQ(fake::written(os::standard_error), "");
        report.close();
    }
    EXPECT_EQ(fake::written(os::standard_error), "tester: report.txt was removed while it was written\n");
    EXPECT_EQ(finish_console(), 1);
}

TEST_F(OutputTest, ReportStoresEachLineFeedAsCarriageReturnAndLineFeed)
{
    {
        Report otpt{"report.txt"};
        otpt << "\nStudent Name\tClass" << "\n" << "Smith, John" << '\n' << '\n' << integer{-5} << "\t"
             << real{85.5f};
        otpt.end_row();
        otpt.close();
    }
    EXPECT_EQ(fake::file("report.txt"), "\r\nStudent Name\tClass\r\nSmith, John\r\n\r\n-5\t85.5");
    EXPECT_EQ(finish_console(), 0);
}

// An earlier report is emptied with the first finished row, and not before: a run that finishes none
// leaves it as it was, and one where there was none creates none.
// The earlier report is kept as NAME.bak first, then emptied; the header and the first row are written at
// once, so that the report is not left empty while the run goes on (a kill there once lost it), whether it
// was there before or not.
TEST_F(OutputTest, ReportEmptiesAnEarlierOneWithTheFirstRow)
{
    for (bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "an earlier report" : "none");
        fake::start("");
        start_console("tester");
        if (earlier)
            fake::put_file("report.txt", "an earlier run's rows, longer than what follows");
        {
            Report otpt{"report.txt"};
            otpt << "\nheader";
            flush_output();
            EXPECT_EQ(fake::file("report.txt"),
                      earlier ? std::optional<std::string>("an earlier run's rows, longer than what follows")
                              : std::nullopt);
            otpt << "\nnew";
            otpt.end_row();
            EXPECT_EQ(fake::file("report.txt"), "\r\nheader\r\nnew");
            otpt << "\nnext";
            otpt.end_row();
            otpt.close();
        }
        EXPECT_EQ(fake::file("report.txt"), "\r\nheader\r\nnew\r\nnext");
        EXPECT_EQ(fake::file("report.txt.bak"),
                  earlier ? std::optional<std::string>("an earlier run's rows, longer than what follows")
                          : std::nullopt);
        EXPECT_EQ(fake::written(os::standard_error), earlier ? "tester: the earlier report.txt kept as report.txt.bak\n" : "");
        EXPECT_EQ(finish_console(), 0);
    }
}

// A stop signal that comes during any call of the keeping gives the copy up (closed, its file removed),
// leaves the report as it was, and ends the program by that signal, writing no row: the rows are held, not
// made. Only once NAME.bak has taken the copy's place is it left.
TEST_F(OutputTest, AStopWhileTheEarlierReportIsKeptGivesTheCopyUp)
{
    const std::string earlier = "an earlier run's rows";
    struct Case {
        Call call;
        std::size_t nth;
        bool kept;  // NAME.bak made by then
    };
    const Case cases[] = {
        {Call::read_report, 1, false}, {Call::create_copy, 1, false}, {Call::write, 1, false},
        {Call::read_report, 2, false}, {Call::sync_file, 1, false},   {Call::close_report, 1, false},
        {Call::replace_file, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stopped at " << fake::name_of(c.call) << " call " << c.nth);
        fake::start("");
        start_console("tester");
        fake::put_file("report.txt", earlier);
        fake::inject_stop({c.call, c.nth, SIGTERM});
        bool stopped = false;
        try {
            Report otpt{"report.txt"};
            otpt << "\nheader\nrow";
            otpt.end_row();
            otpt.close();
        } catch (const fake::Stopped& stop) {
            stopped = true;
            EXPECT_EQ(stop.stop, SIGTERM);
        }
        EXPECT_TRUE(stopped);
        EXPECT_EQ(fake::file("report.txt"), earlier);
        EXPECT_EQ(fake::file("report.txt.bak"), c.kept ? std::optional<std::string>(earlier) : std::nullopt);
        EXPECT_EQ(fake::file("report.txt.bak.tmp"), std::nullopt);
        EXPECT_EQ(fake::written(os::standard_error), "");
    }
}

// An earlier report whose name leaves no room for its copy's is not kept: it is left as it was, told as a
// name the system would refuse.
TEST_F(OutputTest, AnEarlierReportWithTooLongANameIsLeftAsItWas)
{
    const std::string name(250, 'r');
    fake::put_file(name, "an earlier run's rows");
    {
        Report otpt{name.c_str()};
        otpt << "\nrow";
        otpt.end_row();
        otpt.close();
    }
    EXPECT_EQ(finish_console(), 1);
    EXPECT_EQ(fake::file(name), "an earlier run's rows");
    EXPECT_EQ(fake::written(os::standard_error),
              "tester: cannot keep the earlier " + name + " as " + name + ".bak: File name too long\n");
}

// A stop signal ends the program by that signal: the finished rows held for a report made are written and
// the report closed first; with no report, nothing is written.
TEST_F(OutputTest, AStopWritesTheFinishedRowsOfTheReportMadeAndEnds)
{
    for (bool report : {true, false}) {
        SCOPED_TRACE(report ? "a report made" : "no report");
        fake::start("");
        start_console("tester");
        std::optional<Report> otpt;
        if (report) {
            otpt.emplace("report.txt");
            *otpt << "\nfirst";
            otpt->end_row();
        }
        console << "\nshown";
        flush_output();
        console << "\nnot shown";
        if (report) {
            *otpt << "\nsecond";
            otpt->end_row();
        }
        std::size_t closes = fake::calls(Call::close_report);
        // The stop comes during the next write: the report's, which goes on, or else the console's.
        fake::inject_stop({Call::write, fake::calls(Call::write) + 1, SIGTERM});
        try {
            flush_output();
            ADD_FAILURE() << "the program was not ended";
        } catch (const fake::Stopped& stop) {
            EXPECT_EQ(stop.stop, SIGTERM);
        }
        EXPECT_EQ(fake::calls(Call::close_report), closes + (report ? 1 : 0));
        EXPECT_EQ(fake::file("report.txt"), report ? std::optional<std::string>("\r\nfirst\r\nsecond") : std::nullopt);
        EXPECT_EQ(fake::written(os::standard_output), "\nshown");
        otpt.reset();
    }
}

TEST_F(OutputTest, ReportWithNoRowFinishedIsLeftAsItWas)
{
    for (bool earlier : {true, false}) {
        SCOPED_TRACE(earlier ? "an earlier report" : "none");
        fake::start("");
        if (earlier)
            fake::put_file("report.txt", "an earlier run's rows");
        start_console("tester");
        {
            Report otpt{"report.txt"};
            otpt << "\nheader\nunfinished";
            console << "\nthe console";
            otpt.close();
        }
        EXPECT_EQ(finish_console(), 0);
        EXPECT_EQ(fake::file("report.txt"), earlier ? std::optional<std::string>("an earlier run's rows") : std::nullopt);
        EXPECT_EQ(fake::file("report.txt.bak"), std::nullopt);
        EXPECT_EQ(fake::written(os::standard_output), "\nthe console");
    }
}

TEST_F(OutputTest, ReportKeepsLongOutputWholeAcrossItsBuffer)
{
    std::string expected;
    {
        Report otpt{"report.txt"};
        for (int row = 0; row < 20000; ++row) {
            otpt << "\nrow\t" << static_cast<integer>(row);
            otpt.end_row();
            expected += "\r\nrow\t" + std::to_string(row);
        }
        otpt.close();
    }
    EXPECT_EQ(fake::file("report.txt"), expected);
    // Written in whole buffers, not a write per row.
    EXPECT_LT(fake::calls(Call::write), expected.size() / (buffer_size / 2));
}

// A report that cannot be made as the run starts is told then, and tried once more with the first row:
// made then, it is told made after all and the status is 0; else nothing more is told, and the status is 1.
// Where standard error is a terminal, a report not written whole, or not at all, is told again after the
// closing lines. An earlier report is kept as NAME.bak, or left as it was where it cannot be.
TEST_F(OutputTest, AReportNotMadeAtTheStartIsTriedWithTheFirstRow)
{
    struct Case {
        const char* label;
        std::vector<fake::Fault> faults;
        bool terminal;
        const char* err;
        int status;
        const char* report;
        const char* earlier = nullptr;  // the report in place before the run
        const char* kept = nullptr;     // report.txt.bak afterwards
    };
    const Case cases[] = {
        {"made after all", {{Call::open_report, 1, EACCES}}, false,
         "tester: cannot create report.txt: Permission denied\n"
         "tester: report.txt created after all; it holds every row of this run\n",
         0, "\r\nrow one\r\nrow two"},
        {"its folder refused, then made", {{Call::open_report, 1, EROFS}}, false,
         "tester: cannot create report.txt: Read-only file system\n"
         "tester: report.txt created after all; it holds every row of this run\n",
         0, "\r\nrow one\r\nrow two"},
        {"not made then either", {{Call::open_report, 1, EACCES}, {Call::open_report, 2, EACCES}}, false,
         "tester: cannot create report.txt: Permission denied\n", 1, nullptr},
        {"not made, at a terminal", {{Call::open_report, 1, EACCES}, {Call::open_report, 2, EACCES}}, true,
         "tester: cannot create report.txt: Permission denied\n"
         "tester: report.txt was not written: Permission denied\n",
         1, nullptr},
        {"made after all, at a terminal", {{Call::open_report, 1, EACCES}}, true,
         "tester: cannot create report.txt: Permission denied\n"
         "tester: report.txt created after all; it holds every row of this run\n",
         0, "\r\nrow one\r\nrow two"},
        {"an earlier report kept", {}, false, "tester: the earlier report.txt kept as report.txt.bak\n", 0,
         "\r\nrow one\r\nrow two", "an earlier run's rows, longer than this run's", "an earlier run's rows, longer than this run's"},
        {"held elsewhere at the start, then kept", {{Call::open_report, 1, os::error_open_elsewhere}}, false,
         "tester: cannot create report.txt: it is open in another program\n"
         "tester: the earlier report.txt kept as report.txt.bak\n"
         "tester: report.txt created after all; it holds every row of this run\n",
         0, "\r\nrow one\r\nrow two", "the other run's rows", "the other run's rows"},
        {"an earlier report not kept, at a terminal", {{Call::create_copy, 1, EACCES}}, true,
         "tester: cannot keep the earlier report.txt as report.txt.bak: Permission denied\n"
         "tester: report.txt was not written: the earlier one could not be kept as report.txt.bak: "
         "Permission denied\n",
         1, "earlier", "earlier", nullptr},
        {"a write failed during the run, at a terminal", {{Call::write, 1, ENOSPC}}, true,
         "tester: cannot write report.txt: No space left on device\n"
         "tester: report.txt was not written whole: No space left on device\n",
         1, ""},
        {"a failure first met at its close, at a terminal", {{Call::close_report, 1, EIO}}, true,
         "tester: cannot write report.txt: Input/output error\n", 1, "\r\nrow one\r\nrow two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fake::start("");
        fake::set_terminal(os::standard_error, c.terminal);
        if (c.earlier)
            fake::put_file("report.txt", c.earlier);
        for (const fake::Fault& fault : c.faults)
            fake::inject(fault);
        start_console("tester");
        {
            Report otpt{"report.txt"};
            otpt << "\nrow one";
            otpt.end_row();
            flush_output();
            otpt << "\nrow two";
            otpt.end_row();
            console << "\nclosing lines";
            otpt.close();
        }
        EXPECT_EQ(finish_console(), c.status);
        EXPECT_EQ(fake::written(os::standard_error), c.err);
        EXPECT_EQ(fake::written(os::standard_output), "\nclosing lines");
        if (c.report)
            EXPECT_EQ(fake::file("report.txt"), c.report);
        else
            EXPECT_EQ(fake::file("report.txt"), std::nullopt);
        if (c.kept)
            EXPECT_EQ(fake::file("report.txt.bak"), c.kept);
        else
            EXPECT_EQ(fake::file("report.txt.bak"), std::nullopt);
        EXPECT_EQ(fake::file("report.txt.bak.tmp"), std::nullopt);
    }
}

// A report held back until its first row has only its buffer: more than it holds before the first row is
// a failure, told, rather than bytes lost untold (no program writes that much before a row).
TEST_F(OutputTest, AReportHeldBackPastItsBufferFails)
{
    {
        Report otpt{"report.txt"};
        otpt << std::string(buffer_size, 'h') << "\nrow";
        otpt.end_row();
        otpt.close();
    }
    EXPECT_EQ(finish_console(), 1);
    EXPECT_EQ(fake::written(os::standard_error), "tester: cannot write report.txt: No buffer space available\n");
    EXPECT_EQ(fake::file("report.txt"), "");
}

// A report that a standard stream goes to or comes from is never opened for writing: told as the run
// starts, and again with the first row, where it still is one, nothing more; the status is 1.
TEST_F(OutputTest, AReportThatIsAStandardStreamIsRefused)
{
    const std::pair<int, const char*> streams[] = {
        {os::error_standard_output, "standard output goes to it"},
        {os::error_standard_error, "standard error goes to it"},
        {os::error_standard_input, "standard input comes from it"},
    };
    for (auto [stream, words] : streams) {
        SCOPED_TRACE(words);
        fake::start("");
        fake::put_file("report.txt", "what the stream holds");
        fake::set_report_standard(stream);
        start_console("tester");
        {
            Report otpt{"report.txt"};
            otpt << "\nrow";
            otpt.end_row();
            otpt.close();
        }
        EXPECT_EQ(finish_console(), 1);
        EXPECT_EQ(fake::written(os::standard_error), std::string("tester: cannot create report.txt: ") + words + "\n");
        EXPECT_EQ(fake::file("report.txt"), "what the stream holds");
        EXPECT_EQ(fake::calls(Call::open_report), 0u);
    }
}

}  // namespace
