#include "report.h"

#include <gtest/gtest.h>

#include "console.h"
#include "dialogue.h"
#include "fake_system.h"

namespace {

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
        }
        first << "\nrow 2";
        first.end_row();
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
    }
    EXPECT_EQ(fake::file("next.txt"), "\r\nrow");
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
    }
    EXPECT_EQ(fake::written(os::standard_error), "tester: report.txt was removed while it was written\n");
    EXPECT_EQ(finish_console(), 1);
}

}  // namespace
