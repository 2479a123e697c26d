// The stream that each output writes through, the console's here: numbers whole wherever its buffer ends,
// the order of writes, whether the last line is ended, and writes that are only delayed.

#include "stream.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

#include "buffer_size.h"
#include "console.h"
#include "fake_system.h"
#include "fresh_console.h"
#include "report.h"

namespace {

using fake::Call;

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
        }
        EXPECT_EQ(finish_console(), 0);
        EXPECT_TRUE(fake::fault_met().has_value());
        EXPECT_EQ(fake::written(os::standard_error), "");
        EXPECT_EQ(fake::written(os::standard_output), expected_console);
        EXPECT_EQ(fake::file("report.txt"), expected_report);
    }
}

}  // namespace
