// The platform's own system (not the fake one): a report is held for the run that made it, so that a
// second run at once leaves it whole instead of writing over it.

#include <cstdio>  // std::remove
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#include "system.h"

namespace {

const char* const name = "report_hold_test.txt";

std::string contents()
{
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Tells whether `file` is a report's own: a file, and none of the standard streams.
bool is_report_file(os::File file)
{
    return file != os::no_file && file.standard_stream() < 0;
}

void write(os::File file, const std::string& text)
{
    ASSERT_EQ(os::write(file, text.data(), text.size()), 0);
}

TEST(ReportHold, ASecondRunFindsTheReportHeldAndLeavesItWhole)
{
#ifdef _WIN32
    GTEST_SKIP() << "a report held on Windows is refused by its sharing mode, told by the Windows side";
#endif
    std::ofstream(name, std::ios::binary) << "an earlier run's report";
    os::Opened first = os::open_report(name, true);
    ASSERT_TRUE(is_report_file(first.file));
    EXPECT_EQ(contents(), "an earlier run's report");
    EXPECT_EQ(os::empty_report(first.file), 0);
    EXPECT_EQ(contents(), "");
    write(first.file, "the first run's rows");

    os::Opened second = os::open_report(name, true);
    EXPECT_EQ(second.file, os::no_file);
    EXPECT_EQ(second.error, os::error_open_elsewhere);
    EXPECT_EQ(contents(), "the first run's rows");

    // Held only while it is open: the next run makes it afresh.
    EXPECT_EQ(os::close_report(first.file), 0);
    os::Opened next = os::open_report(name, true);
    ASSERT_TRUE(is_report_file(next.file));
    EXPECT_EQ(contents(), "the first run's rows");
    EXPECT_EQ(os::close_report(next.file), 0);
    std::remove(name);
}

}  // namespace
