#include "output.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "memory_input.h"

namespace {

std::string file_bytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream all;
    all << file.rdbuf();
    return all.str();
}

// Each test runs in a directory of its own, with a fresh console on a memory file.
class ReportTest : public testing::Test {
protected:
    void SetUp() override
    {
        char name[] = "/tmp/report-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        directory_ = name;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(directory_);
        console_fd_ = descriptor_holding("");
        start_console("tester");
        reset_output(console_fd_);
    }
    void TearDown() override
    {
        reset_output(1);
        ::close(console_fd_);
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(directory_);
    }

    std::filesystem::path directory_;
    std::filesystem::path previous_;
    int console_fd_ = -1;
};

TEST_F(ReportTest, StoresEachLineFeedAsCarriageReturnAndLineFeed)
{
    {
        Report otpt{"report.txt"};
        otpt << "\nStudent Name\tClass" << "\n" << "Smith, John" << '\n' << '\n' << integer{-5} << "\t"
             << real{85.5f};
    }
    EXPECT_EQ(file_bytes("report.txt"), "\r\nStudent Name\tClass\r\nSmith, John\r\n\r\n-5\t85.5");
    EXPECT_EQ(finish_console(), 0);
}

TEST_F(ReportTest, EmptiesAnEarlierReport)
{
    std::ofstream("report.txt") << "an earlier run's rows, longer than what follows";
    {
        Report otpt{"report.txt"};
        otpt << "\nnew";
    }
    EXPECT_EQ(file_bytes("report.txt"), "\r\nnew");
}

TEST_F(ReportTest, KeepsLongOutputWholeAcrossItsBuffer)
{
    std::string expected;
    {
        Report otpt{"report.txt"};
        for (int row = 0; row < 20000; ++row) {
            otpt << "\nrow\t" << static_cast<integer>(row);
            expected += "\r\nrow\t" + std::to_string(row);
        }
    }
    EXPECT_EQ(file_bytes("report.txt"), expected);
}

TEST_F(ReportTest, ConsoleKeepsTheOrderOfWrites)
{
    console << "\nPrompt: " << integer{3} << ": " << real{0.25f} << 'B' << std::string_view("\tend");
    flush_pending_output();
    EXPECT_EQ(contents_of(console_fd_), "\nPrompt: 3: 0.25B\tend");
}

TEST_F(ReportTest, ReportThatCannotBeCreatedWarnsAndDropsItsWrites)
{
    std::filesystem::create_directory("report.txt");
    testing::internal::CaptureStderr();
    {
        Report otpt{"report.txt"};
        otpt << "\nrow";
        console << "\ndialogue goes on";
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "tester: cannot create report.txt: Is a directory\n");
    EXPECT_EQ(finish_console(), 1);
    EXPECT_EQ(contents_of(console_fd_), "\ndialogue goes on");
}

TEST_F(ReportTest, ReportThatCannotBeWrittenWarnsOnce)
{
    std::filesystem::create_symlink("/dev/full", "report.txt");
    testing::internal::CaptureStderr();
    {
        Report otpt{"report.txt"};
        otpt << "\nfirst row";
        flush_pending_output();
        otpt << "\nsecond row";
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tester: cannot write report.txt: No space left on device\n");
    EXPECT_EQ(finish_console(), 1);
}

TEST_F(ReportTest, ConsoleLeftNonBlockingWaitsForASlowReader)
{
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    ::fcntl(pipe_ends[1], F_SETFL, O_NONBLOCK);
    std::string received;
    std::thread reader([&received, read_end = pipe_ends[0]] {
        char chunk[4096];
        for (ssize_t got; (got = ::read(read_end, chunk, sizeof chunk)) > 0;) {
            received.append(chunk, static_cast<std::size_t>(got));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    reset_output(pipe_ends[1]);
    std::string expected;
    for (int row = 0; row < 30000; ++row) {
        console << "\nWhat is the students grade for assignment no. " << static_cast<integer>(row) << ": ";
        expected += "\nWhat is the students grade for assignment no. " + std::to_string(row) + ": ";
    }
    EXPECT_EQ(finish_console(), 0);
    ::close(pipe_ends[1]);
    reader.join();
    ::close(pipe_ends[0]);
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected);
}

TEST_F(ReportTest, ConsoleThatCannotBeWrittenCountsAsAFailure)
{
    int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    reset_output(full);
    testing::internal::CaptureStderr();
    console << "\nPrompt: ";
    EXPECT_EQ(finish_console(), 1);
    console << "\nmore";
    EXPECT_EQ(finish_console(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tester: cannot write standard output: No space left on device\n");
    ::close(full);
}

}  // namespace
