// The stream that each output writes through, the console's here: numbers whole wherever its buffer ends,
// the order of writes, whether the last line is ended, writes that are only delayed, and a stop signal.

#include "stream.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "buffer_size.h"
#include "console.h"
#include "fake_system.h"
#include "fresh_console.h"
#include "report.h"

namespace {

using fake::Call;

std::size_t occurrences_of(std::string_view text, std::string_view piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

// A number goes straight into the buffer where the longest number fits, and through a copy where it may
// not: each must come out whole and in its place, wherever the buffer's end falls.
TEST_F(OutputTest, NumbersAreWholeWhereverTheBufferEnds)
{
    for (std::size_t left = 0; left <= 20; ++left) {
        SCOPED_TRACE(testing::Message() << left << " bytes left in the buffer");
        fake::start("");
        start_console("tester");
        const std::string filler(buffer_size - left, '.');
        console << filler << integer{-32768} << " " << real{-1.23456789e38f} << " " << integer{7} << real{0.5f};
        EXPECT_EQ(finish_console(), 0);
        EXPECT_EQ(fake::written(os::standard_output), filler + "-32768 -1.23457e+38 70.5");
    }
}

TEST_F(OutputTest, ConsoleKeepsTheOrderOfWrites)
{
    console << "\nPrompt: " << integer{3} << ": " << real{0.25f} << 'B' << std::string_view("\tend");
    flush_output();
    EXPECT_EQ(fake::written(os::standard_output), "\nPrompt: 3: 0.25B\tend");
}

// Whether the console's last line is ended, asked with its text still held or written out.
TEST_F(OutputTest, TellsWhetherTheLastLineIsEnded)
{
    EXPECT_TRUE(console.at_line_start());
    console << "\nPrompt: ";
    EXPECT_FALSE(console.at_line_start());
    flush_output();
    EXPECT_FALSE(console.at_line_start());
    console << "\n";
    EXPECT_TRUE(console.at_line_start());
    flush_output();
    EXPECT_TRUE(console.at_line_start());
}

// Faults that only delay a write change nothing of what is written, nor the exit status.
TEST_F(OutputTest, InterruptedPartialAndNotReadyWritesLoseNothing)
{
    const fake::Fault faults[] = {
        {Call::write, 1, EINTR},          {Call::write, 2, EINTR},     {Call::write, 1, fake::one_byte},
        {Call::write, 2, fake::one_byte}, {Call::write, 1, EAGAIN},    {Call::write, 3, EAGAIN},
        {Call::close_report, 1, EINTR},
    };
    std::string expected_console;
    std::string expected_report;
    for (int row = 0; row < 5000; ++row) {
        expected_console += "\nWhat is the students grade for assignment no. " + std::to_string(row) + ": ";
        expected_report += "\r\nrow " + std::to_string(row);
    }
    for (const fake::Fault& fault : faults) {
        SCOPED_TRACE(testing::Message() << fake::name_of(fault.call) << " " << fault.nth << " error " << fault.error);
        fake::start("");
        fake::inject(fault);
        start_console("tester");
        {
            Report otpt{"report.txt"};
            for (int row = 0; row < 5000; ++row) {
                console << "\nWhat is the students grade for assignment no. " << static_cast<integer>(row) << ": ";
                otpt << "\nrow " << static_cast<integer>(row);
                otpt.end_row();
            }
            otpt.close();
        }
        EXPECT_EQ(finish_console(), 0);
        EXPECT_TRUE(fake::fault_met().has_value());
        EXPECT_EQ(fake::written(os::standard_error), "");
        EXPECT_EQ(fake::written(os::standard_output), expected_console);
        EXPECT_EQ(fake::file("report.txt"), expected_report);
    }
}

// A file that takes no more for the moment (a pipe left non-blocking, full) is waited for within the
// write: a wait that fails is told with its own error, not with the EAGAIN that led to it, and one that is
// interrupted is made again. The bytes written before it stay written.
TEST_F(OutputTest, AFailedWaitIsToldWithItsOwnError)
{
    struct Case {
        std::vector<fake::Fault> faults;
        int error;            // the failure the stream keeps
        const char* written;  // what reached standard output
    };
    const Case cases[] = {
        {{{Call::write, 1, EAGAIN}, {Call::wait_for_output, 1, EIO}}, EIO, ""},
        {{{Call::write, 1, EAGAIN}, {Call::wait_for_output, 1, EPIPE}}, EPIPE, ""},
        {{{Call::write, 1, EAGAIN}, {Call::write, 2, EAGAIN}, {Call::wait_for_output, 2, EIO}}, EIO, ""},
        {{{Call::write, 1, fake::one_byte}, {Call::write, 2, EAGAIN}, {Call::wait_for_output, 1, EIO}}, EIO, "r"},
        {{{Call::write, 1, EAGAIN}, {Call::wait_for_output, 1, EINTR}}, 0, "rows"},
        {{{Call::write, 1, EAGAIN}}, 0, "rows"},
    };
    static char buffer[64];
    constinit static Output out{os::standard_output, "standard output", false, buffer, sizeof buffer, [] {}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "the wait meets " << c.faults.back().error << " after "
                                        << c.faults.size() - 1 << " faults of the write");
        fake::start("");
        for (const fake::Fault& fault : c.faults)
            fake::inject(fault);
        out.restart();
        out << "rows";
        out.write_out();
        EXPECT_EQ(out.fetch_failure(), c.error);
        EXPECT_EQ(out.failed(), c.error != 0);
        EXPECT_EQ(fake::written(os::standard_output), c.written);
    }
}

// A stream with no stop of its own to act on (a report to a pipe, which may never take the rest) gives its
// write-out up at a stop signal, its write interrupted, rather than trying again without end.
TEST_F(OutputTest, StreamWithNoStopToActOnGivesItsWriteOutUpAtOne)
{
    // Made as the programs' own streams are, when the program is loaded.
    static char buffer[64];
    constinit static Output out{os::standard_output, "a pipe", false, buffer, sizeof buffer, [] {}};
    out << "rows";
    fake::inject_stop({Call::write, fake::calls(Call::write) + 1, SIGTERM});
    out.write_out();
    EXPECT_TRUE(out.failed());
    EXPECT_EQ(out.error(), os::error_stopped);
    EXPECT_EQ(fake::written(os::standard_output), "");
}

// A stop signal ends the program at the console's next write-out, or at the write or wait of it that the
// stop interrupts, with nothing more of it written; a write or wait of the report that it interrupts goes
// on, and the rows made are written whole. Stopped at each write in turn, and at the wait after each.
TEST_F(OutputTest, StopSignalGivesUpTheConsoleAndNotTheReport)
{
    auto rows = [](int count) {
        std::string report;
        for (int row = 0; row < count; ++row)
            report += "\r\nrow " + std::to_string(row);
        return report;
    };
    auto run = [](const std::vector<fake::Fault>& faults, const std::vector<fake::StopAt>& stops) {
        fake::start("");
        for (const fake::Fault& fault : faults)
            fake::inject(fault);
        for (const fake::StopAt& stop : stops)
            fake::inject_stop(stop);
        start_console("tester");
        try {
            {
                Report otpt{"report.txt"};
                for (int row = 0; row < 5000; ++row) {
                    console << "\nWhat is the students grade for assignment no. " << static_cast<integer>(row)
                            << ": ";
                    otpt << "\nrow " << static_cast<integer>(row);
                    otpt.end_row();
                }
                otpt.close();
            }
            return finish_console();
        } catch (const fake::Stopped& stopped) {
            return -stopped.stop;
        }
    };
    ASSERT_EQ(run({}, {}), 0);
    const std::string whole_console = fake::written(os::standard_output);
    const std::size_t writes = fake::calls(Call::write);
    for (std::size_t nth = 1; nth <= writes; ++nth) {
        for (bool at_wait : {false, true}) {
            SCOPED_TRACE(testing::Message() << "stop at write " << nth << (at_wait ? ", at the wait after it" : ""));
            std::vector<fake::Fault> faults;
            fake::StopAt stop{Call::write, nth, SIGTERM};
            if (at_wait) {
                faults.push_back({Call::write, nth, EAGAIN});
                stop = {Call::wait_for_output, 1, SIGTERM};
            }
            EXPECT_EQ(run(faults, {stop}), -SIGTERM);
            ASSERT_TRUE(fake::stop_met());
            const std::string& shown = fake::written(os::standard_output);
            EXPECT_EQ(shown.size(), fake::stop_met()->output_written);
            EXPECT_EQ(whole_console.compare(0, shown.size(), shown), 0);
            std::optional<std::string> report = fake::file("report.txt");
            ASSERT_TRUE(report);
            // Whole rows, a row for every prompt shown (each row is made before the next prompt).
            int made = static_cast<int>(occurrences_of(*report, "\r\n"));
            EXPECT_EQ(*report, rows(made));
            EXPECT_GE(made, static_cast<int>(occurrences_of(shown, "\nWhat is")));
            EXPECT_EQ(fake::written(os::standard_error), "");
            if (testing::Test::HasFailure())
                return;
        }
    }
}

}  // namespace
