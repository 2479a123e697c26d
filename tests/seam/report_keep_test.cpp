// The platform's own system (not the fake one): the calls that keep an earlier report as NAME.bak before
// it is emptied. Its content is read only from a regular file; the copy is made afresh beside it, never
// through whatever stands in its place, with the report's permission bits; the copy is put in NAME.bak's
// place by a rename, which replaces a link or a pipe there instead of following it.

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#include "system.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

const char* const report = "Stugrade.txt";
const char* const kept = "Stugrade.txt.bak";
const char* const copy = "Stugrade.txt.bak.tmp";

std::string contents(const char* name)
{
    std::ifstream file(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void make_file(const char* name, const std::string& bytes)
{
    std::ofstream(name, std::ios::binary) << bytes;
}

// What the report `file` holds, read as the program keeps it: a piece at a time from each offset.
std::string read_all(os::File file, std::size_t piece)
{
    std::string read;
    char buffer[64];
    for (;;) {
        os::Moved moved = os::read_report(file, read.size(), buffer, piece < sizeof buffer ? piece : sizeof buffer);
        EXPECT_EQ(moved.error, 0);
        if (moved.bytes == 0)
            return read;
        read.append(buffer, moved.bytes);
    }
}

// Each test runs in a directory of its own.
class Keep : public testing::Test {
protected:
    void SetUp() override
    {
        os::start_up();
        saved_ = fs::current_path();
        directory_ = fs::temp_directory_path() /
                     ("report-keep-test-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        fs::current_path(directory_);
    }
    void TearDown() override
    {
        fs::current_path(saved_);
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }

private:
    fs::path saved_;
    fs::path directory_;
};

TEST_F(Keep, AnEarlierReportIsCopiedWholeAndPutInPlaceOfTheOlderCopy)
{
    const std::string earlier = "\r\nan earlier run's report\r\nwith its rows\r\n";
    make_file(report, earlier);
    make_file(kept, "the report of the run before that");
    os::Opened held = os::open_report(report, false);
    ASSERT_EQ(held.error, 0);
    ASSERT_NE(held.file, os::no_file);
    EXPECT_EQ(read_all(held.file, 7), earlier);

    os::Opened made = os::create_copy(copy, held.file, kept);
    ASSERT_EQ(made.error, 0);
    EXPECT_GT(made.file.native(), os::standard_error.native());
    ASSERT_EQ(os::write(made.file, earlier.data(), earlier.size()), 0);
    EXPECT_EQ(os::sync_file(made.file), 0);
    EXPECT_EQ(os::close_report(made.file), 0);
    // The older copy stays until the new one is whole.
    EXPECT_EQ(contents(kept), "the report of the run before that");
    EXPECT_EQ(os::replace_file(copy, kept), 0);
    EXPECT_EQ(contents(kept), earlier);
    EXPECT_FALSE(fs::exists(copy));

    // Kept, the report is emptied, and reads as empty.
    EXPECT_EQ(os::empty_report(held.file), 0);
    EXPECT_EQ(read_all(held.file, 64), "");
    EXPECT_EQ(os::close_report(held.file), 0);
    EXPECT_EQ(contents(report), "");
}

TEST_F(Keep, RemovingAFileThatIsNotThereIsNoError)
{
    EXPECT_EQ(os::remove_file(copy), 0);
    make_file(copy, "left by a run that was killed");
    EXPECT_EQ(os::remove_file(copy), 0);
    EXPECT_FALSE(fs::exists(copy));
    // A folder is no file to remove.
    fs::create_directory(copy);
    EXPECT_NE(os::remove_file(copy), 0);
    EXPECT_TRUE(fs::is_directory(copy));
}

TEST_F(Keep, ACopyOrItsPlaceThatIsAFolderIsRefused)
{
    make_file(report, "rows");
    os::Opened held = os::open_report(report, false);
    ASSERT_EQ(held.error, 0);
    fs::create_directory(copy);
    os::Opened made = os::create_copy(copy, held.file, kept);
    EXPECT_EQ(made.file, os::no_file);
    EXPECT_NE(made.error, 0);
    fs::remove(copy);

    fs::create_directory(kept);
    make_file(copy, "rows");
    EXPECT_NE(os::replace_file(copy, kept), 0);
    // Refused, the copy is left as it was, for the caller to remove.
    EXPECT_EQ(contents(copy), "rows");
    EXPECT_TRUE(fs::is_directory(kept));
    EXPECT_EQ(os::close_report(held.file), 0);
}

#ifndef _WIN32

// A named pipe, or a link to a device, in the report's place is written as it is: it is never read for
// keeping (a pipe read would take what another program wrote to it, or wait).
TEST_F(Keep, OnlyARegularReportIsRead)
{
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    int reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    os::Opened pipe = os::open_report("pipe", true);
    ASSERT_EQ(pipe.error, 0);
    char buffer[16];
    os::Moved read = os::read_report(pipe.file, 0, buffer, sizeof buffer);
    EXPECT_EQ(read.bytes, 0u);
    EXPECT_EQ(read.error, 0);
    // Opened for writing only, not to be read through; nor is it a file whose writes reach a disk.
    EXPECT_EQ(::fcntl(pipe.file.native(), F_GETFL) & O_ACCMODE, O_WRONLY);
    EXPECT_EQ(os::sync_file(pipe.file), EINVAL);
    EXPECT_EQ(os::close_report(pipe.file), 0);
    ::close(reader);

    // Without a reader, refused at once, not waited on.
    os::Opened unread = os::open_report("pipe", true);
    EXPECT_EQ(unread.file, os::no_file);
    EXPECT_EQ(unread.error, ENXIO);

    // Not /dev/null, where the tests' standard input may come from: a report that is a standard stream's
    // file is refused.
    ASSERT_EQ(::symlink("/dev/zero", "null"), 0);
    os::Opened null = os::open_report("null", true);
    ASSERT_EQ(null.error, 0);
    EXPECT_EQ(::fcntl(null.file.native(), F_GETFL) & O_ACCMODE, O_WRONLY);
    read = os::read_report(null.file, 0, buffer, sizeof buffer);
    EXPECT_EQ(read.bytes, 0u);
    EXPECT_EQ(read.error, 0);
    // Not held by a lock: a second run writes to it too.
    os::Opened again = os::open_report("null", true);
    EXPECT_EQ(again.error, 0);
    EXPECT_EQ(os::close_report(again.file), 0);
    EXPECT_EQ(os::close_report(null.file), 0);
}

// A regular report that may be written but not read could not be kept: it is refused as it is opened, and
// left as it was.
TEST_F(Keep, AReportThatCannotBeReadIsRefused)
{
    make_file(report, "rows no one may read");
    ASSERT_EQ(::chmod(report, 0200), 0);
    if (::access(report, R_OK) == 0)
        GTEST_SKIP() << "run with the power to read any file";
    EXPECT_EQ(os::open_report(report, false).error, EACCES);
    EXPECT_EQ(os::open_report(report, true).error, EACCES);
    ::chmod(report, 0600);
    EXPECT_EQ(contents(report), "rows no one may read");
}

// Whatever stands in the copy's place or in NAME.bak's (a link, a hard link to the report, a named pipe)
// is replaced, never written through; the copy has the report's permission bits whatever the umask.
TEST_F(Keep, WhatStandsInPlaceIsReplacedNotFollowed)
{
    make_file(report, "the earlier report");
    ASSERT_EQ(::chmod(report, 0640), 0);
    make_file("target", "a link's target");
    ASSERT_EQ(::symlink("target", copy), 0);
    os::Opened held = os::open_report(report, false);
    ASSERT_EQ(held.error, 0);
    mode_t mask = ::umask(022);
    os::Opened made = os::create_copy(copy, held.file, kept);
    ::umask(mask);
    ASSERT_EQ(made.error, 0);
    ASSERT_EQ(os::write(made.file, "copy", 4), 0);
    EXPECT_EQ(os::close_report(made.file), 0);
    EXPECT_EQ(contents("target"), "a link's target");
    struct stat status;
    ASSERT_EQ(::lstat(copy, &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    struct Place {
        const char* what;
        int (*make)();
    };
    const Place places[] = {
        {"a symbolic link", [] { return ::symlink("target", kept); }},
        {"a hard link to the report", [] { return ::link(report, kept); }},
        {"a named pipe", [] { return ::mkfifo(kept, 0600); }},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        make_file(copy, "copy");
        ASSERT_EQ(place.make(), 0);
        EXPECT_EQ(os::replace_file(copy, kept), 0);
        ASSERT_EQ(::lstat(kept, &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(status.st_nlink, 1u);
        EXPECT_EQ(contents(kept), "copy");
        EXPECT_EQ(contents("target"), "a link's target");
        EXPECT_EQ(contents(report), "the earlier report");
        ::unlink(kept);
    }
    EXPECT_EQ(os::close_report(held.file), 0);
}

// NAME.bak is the report's last name where the report is a link to it, and only there: the copy put in
// its place would take the report away; a hard link to the report, or a file of its own, is no such name.
TEST_F(Keep, NameBakIsTheReportsLastNameOnlyWhereTheReportLinksToIt)
{
    struct Place {
        const char* what;
        void (*make)();
        bool last;
    };
    const Place places[] = {
        {"the report a symbolic link to NAME.bak",
         [] {
             make_file(kept, "the earlier report");
             ASSERT_EQ(::symlink(kept, report), 0);
         },
         true},
        {"NAME.bak a hard link to the report",
         [] {
             make_file(report, "the earlier report");
             ASSERT_EQ(::link(report, kept), 0);
         },
         false},
        {"NAME.bak a symbolic link to the report",
         [] {
             make_file(report, "the earlier report");
             ASSERT_EQ(::symlink(report, kept), 0);
         },
         false},
        {"NAME.bak a file of its own",
         [] {
             make_file(report, "the earlier report");
             make_file(kept, "an older copy");
         },
         false},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        place.make();
        os::Opened held = os::open_report(report, false);
        ASSERT_EQ(held.error, 0);
        // The copy for NAME.bak is refused there, and only there, before anything is made.
        os::Opened made = os::create_copy(copy, held.file, kept);
        EXPECT_EQ(made.error == os::error_report_itself, place.last) << made.error;
        EXPECT_EQ(made.file == os::no_file, place.last);
        EXPECT_EQ(fs::exists(copy), !place.last);
        if (made.file != os::no_file) {
            EXPECT_EQ(os::close_report(made.file), 0);
        }
        EXPECT_EQ(os::close_report(held.file), 0);
        ::unlink(report);
        ::unlink(kept);
        ::unlink(copy);
    }
}

// Started without standard error, where /dev/null could not be held open in its place (start_up not
// called here), neither the report nor its copy takes descriptor 2: the warnings would land in it.
TEST_F(Keep, NeitherReportNorCopyTakesAStandardDescriptor)
{
    make_file(report, "the earlier report");
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(2);
        os::Opened held = os::open_report(report, false);
        os::Opened made = held.error == 0 ? os::create_copy(copy, held.file, kept) : os::Opened{os::no_file, -1};
        os::Opened created = os::open_report("another.txt", true);
        bool above = held.file.native() > 2 && made.file.native() > 2 && created.file.native() > 2;
        ::_exit(above && ::fcntl(2, F_GETFD) < 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a report or its copy took descriptor 2";
}

#endif

}  // namespace
