// The Windows system in place, under wine: the calls that keep an earlier report (read it, copy it beside
// it, put the copy in place of an older one, remove a copy left over), and the stop that Ctrl-C, Ctrl-Break
// or a closed window makes, by calling the handler's work as Windows calls the handler, on a thread of
// its own, while the test's own thread waits in a read or write.

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <thread>

#include "system.h"
#include "system_windows_console.h"

#include <sddl.h>  // a file's rights, written as text

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string contents(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void make_file(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each test runs in a directory of its own, with a fresh start: no stop come.
class Windows : public testing::Test {
protected:
    void SetUp() override
    {
        os::start_up();
        saved_ = fs::current_path();
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("system-windows-test-") + test->test_suite_name() + "-" + test->name();
        for (char& c : name) {
            if (c == '/')
                c = '-';
        }
        directory_ = fs::temp_directory_path() / name;
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        fs::current_path(directory_);
    }
    void TearDown() override
    {
        fs::current_path(saved_);
        std::error_code ignored;
        for (const char* name : {report, kept, copy})
            fs::permissions(directory_ / name, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(directory_, ignored);
        os::start_up();
    }

    static constexpr const char* report = "Stugrade.txt";
    static constexpr const char* kept = "Stugrade.txt.bak";
    static constexpr const char* copy = "Stugrade.txt.bak.tmp";

private:
    fs::path saved_;
    fs::path directory_;
};

// Tells whether the test runs under wine, which is not Windows in everything.
bool under_wine()
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// The bytes of `file` from `offset` on, read by read_report in pieces of `piece` bytes.
std::string read_whole(os::File file, unsigned long long offset, std::size_t piece)
{
    std::string bytes;
    char buffer[64];
    for (int reads = 0; reads < 1000; ++reads) {
        os::Moved got = os::read_report(file, offset + bytes.size(), buffer, piece);
        EXPECT_EQ(got.error, 0);
        if (got.bytes == 0)
            break;
        bytes.append(buffer, got.bytes);
    }
    return bytes;
}

// An existing report is made without being emptied, and can be read at any offset, its rows still written
// from the start once it is emptied.
TEST_F(Windows, ReportIsMadeWholeAndReadAtAnOffset)
{
    make_file(report, "Old, Row\t4\r\nOlder, Row\t5\r\n");
    os::Opened opened = os::open_report(report, true);
    ASSERT_EQ(opened.error, 0);
    EXPECT_EQ(contents(report), "Old, Row\t4\r\nOlder, Row\t5\r\n");
    EXPECT_EQ(read_whole(opened.file, 0, 5), "Old, Row\t4\r\nOlder, Row\t5\r\n");
    EXPECT_EQ(read_whole(opened.file, 12, 64), "Older, Row\t5\r\n");
    EXPECT_EQ(read_whole(opened.file, 26, 64), "");
    EXPECT_EQ(read_whole(opened.file, 1000, 64), "");
    // The reads leave the place the rows are written at where it was.
    EXPECT_EQ(os::write(opened.file, "New", 3), 0);
    EXPECT_EQ(contents(report), "New, Row\t4\r\nOlder, Row\t5\r\n");
    EXPECT_EQ(os::empty_report(opened.file), 0);
    EXPECT_EQ(os::write(opened.file, "Lee", 3), 0);
    EXPECT_EQ(os::close_report(opened.file), 0);
    EXPECT_EQ(contents(report), "Lee");
}

// A name is the last name of the file held under it until a hard link gives the file another; a missing
// name, or another file's, is none of its names.
TEST_F(Windows, LastNameOfAReportUntilAHardLinkGivesItAnother)
{
    make_file(report, "Old, Row\t4\r\n");
    make_file(kept, "an older copy");
    os::Opened held = os::open_report(report, false);
    ASSERT_EQ(held.error, 0);
    // Told by the copy for a place that is the report's last name, which is refused before it is made.
    auto refused = [&held](const char* place) {
        os::Opened made = os::create_copy(copy, held.file, place);
        if (made.file != os::no_file) {
            EXPECT_EQ(os::close_report(made.file), 0);
            fs::remove(copy);
        }
        return made.error == os::error_report_itself;
    };
    EXPECT_TRUE(refused(report));
    EXPECT_FALSE(refused(kept));
    EXPECT_FALSE(refused("missing.txt"));
    ASSERT_TRUE(CreateHardLinkA("second name.txt", report, nullptr));
    EXPECT_FALSE(refused(report));
    EXPECT_EQ(os::close_report(held.file), 0);
    fs::remove("second name.txt");
}

// A report that its rights let be written but not read is refused, and left as it is: what it holds
// could not be kept.
TEST_F(Windows, ReportThatMayNotBeReadIsRefused)
{
    if (under_wine())
        GTEST_SKIP() << "wine opens a file to set its rights, so cannot give a file that may not be read its rights "
                        "back, nor then remove it";
    make_file(report, "Old, Row\t4\r\n");
    // Everyone may write the file, read its attributes (as Windows lets the folder's readers) and set its
    // rights again, and nobody may read it.
    PSECURITY_DESCRIPTOR write_only = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;0x160196;;;WD)", SDDL_REVISION_1, &write_only,
                                                                     nullptr));
    ASSERT_TRUE(SetFileSecurityA(report, DACL_SECURITY_INFORMATION, write_only));
    LocalFree(write_only);
    os::Opened created = os::open_report(report, true);
    os::Opened held = os::open_report(report, false);
    // Everyone's rights given back, so that the test's folder can be removed.
    PSECURITY_DESCRIPTOR all = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;FA;;;WD)", SDDL_REVISION_1, &all, nullptr));
    EXPECT_TRUE(SetFileSecurityA(report, DACL_SECURITY_INFORMATION, all));
    LocalFree(all);
    EXPECT_EQ(created.error, EACCES);
    EXPECT_EQ(created.file, os::no_file);
    EXPECT_EQ(held.error, EACCES);
    EXPECT_EQ(held.file, os::no_file);
    EXPECT_EQ(contents(report), "Old, Row\t4\r\n");
}

// A report held since the start is read as one just made is.
TEST_F(Windows, ReportHeldIsReadToo)
{
    make_file(report, "Old, Row\t4\r\n");
    os::Opened held = os::open_report(report, false);
    ASSERT_EQ(held.error, 0);
    EXPECT_EQ(read_whole(held.file, 0, 64), "Old, Row\t4\r\n");
    EXPECT_EQ(os::close_report(held.file), 0);
}

// No report, and a device in the report's place, are never read; a device is never emptied either.
TEST_F(Windows, NoReportAndADeviceReadAsEmpty)
{
    char buffer[16];
    os::Moved none = os::read_report(os::no_file, 0, buffer, sizeof buffer);
    EXPECT_EQ(none.bytes, 0u);
    EXPECT_EQ(none.error, 0);
    os::Opened device = os::open_report("NUL", true);
    ASSERT_EQ(device.error, 0);
    os::Moved got = os::read_report(device.file, 0, buffer, sizeof buffer);
    EXPECT_EQ(os::empty_report(device.file), 0);
    EXPECT_EQ(os::sync_file(device.file), 0);
    EXPECT_EQ(os::close_report(device.file), 0);
    EXPECT_EQ(got.bytes, 0u);
    EXPECT_EQ(got.error, 0);
}

// What stands where the copy is made before it is made.
enum class Stale { nothing, file, read_only, folder, held };

struct CopyCase {
    const char* what;
    Stale stale;
    bool hidden;  // the report
    int error;    // of create_copy
};

void PrintTo(const CopyCase& c, std::ostream* out)
{
    *out << c.what;
}

const CopyCase copy_cases[] = {
    {"a copy made where there is none", Stale::nothing, false, 0},
    {"a copy left by an earlier run made afresh", Stale::file, false, 0},
    {"a copy of a hidden report hidden too", Stale::nothing, true, 0},
    {"a read-only copy left by an earlier run made afresh", Stale::read_only, false, 0},
    {"a folder in the copy's place refused", Stale::folder, false, EISDIR},
    {"a copy left and held by another program refused", Stale::held, false, os::error_open_elsewhere},
};

class Copy : public Windows, public testing::WithParamInterface<CopyCase> {};

TEST_P(Copy, IsMadeAfreshBesideTheReport)
{
    const CopyCase& c = GetParam();
    make_file(report, "Old, Row\t4\r\n");
    if (c.hidden) {
        ASSERT_TRUE(SetFileAttributesA(report, FILE_ATTRIBUTE_HIDDEN));
    }
    if (c.stale == Stale::folder)
        fs::create_directory(copy);
    else if (c.stale != Stale::nothing)
        make_file(copy, "a longer copy that a run left when it was killed\r\n");
    if (c.stale == Stale::read_only) {
        ASSERT_TRUE(SetFileAttributesA(copy, FILE_ATTRIBUTE_READONLY));
    }
    // Held as a virus scanner might hold it, letting nobody delete it.
    HANDLE held = INVALID_HANDLE_VALUE;
    if (c.stale == Stale::held) {
        held = CreateFileA(copy, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
    }
    os::Opened like = os::open_report(report, true);
    ASSERT_EQ(like.error, 0);
    os::Opened made = os::create_copy(copy, like.file, kept);
    if (held != INVALID_HANDLE_VALUE)
        CloseHandle(held);
    ASSERT_EQ(made.error, c.error);
    if (c.error == 0) {
        ASSERT_NE(made.file, os::no_file);
        EXPECT_EQ(made.file.standard_stream(), -1);
        EXPECT_EQ(os::write(made.file, "Old", 3), 0);
        EXPECT_EQ(os::sync_file(made.file), 0);
        EXPECT_EQ(os::close_report(made.file), 0);
        EXPECT_EQ(contents(copy), "Old");
        EXPECT_EQ((GetFileAttributesA(copy) & FILE_ATTRIBUTE_HIDDEN) != 0, c.hidden);
    } else {
        EXPECT_EQ(made.file, os::no_file);
    }
    EXPECT_EQ(os::close_report(like.file), 0);
    EXPECT_EQ(contents(report), "Old, Row\t4\r\n");
}

INSTANTIATE_TEST_SUITE_P(Windows, Copy, testing::ValuesIn(copy_cases));

TEST_F(Windows, CopyInAFolderThatDoesNotExistIsRefused)
{
    os::Opened made = os::create_copy("no-such-folder/Stugrade.txt.bak.tmp", os::no_file, kept);
    EXPECT_EQ(made.error, ENOENT);
    EXPECT_EQ(made.file, os::no_file);
}

// What stands in the place of the earlier report's copy before the new one is put there.
enum class Kept { nothing, file, hidden, folder, held, held_briefly };

struct ReplaceCase {
    const char* what;
    Kept kept;
    int error;  // of replace_file
    bool waits;  // about a second
};

void PrintTo(const ReplaceCase& c, std::ostream* out)
{
    *out << c.what;
}

const ReplaceCase replace_cases[] = {
    {"put where there is none", Kept::nothing, 0, false},
    {"put in place of an older one", Kept::file, 0, false},
    {"put in place of a hidden one", Kept::hidden, 0, false},
    {"a folder in its place refused", Kept::folder, EISDIR, false},
    {"an older one held by another program tried again, then told", Kept::held, os::error_open_elsewhere, true},
    {"an older one held for a moment waited for", Kept::held_briefly, 0, false},
};

class Replace : public Windows, public testing::WithParamInterface<ReplaceCase> {};

TEST_P(Replace, PutsTheCopyInPlaceOfTheOlderOne)
{
    const ReplaceCase& c = GetParam();
    make_file(copy, "Old, Row\t4\r\n");
    if (c.kept == Kept::folder)
        fs::create_directory(kept);
    else if (c.kept != Kept::nothing)
        make_file(kept, "Oldest, Row\t3\r\n");
    if (c.kept == Kept::hidden) {
        ASSERT_TRUE(SetFileAttributesA(kept, FILE_ATTRIBUTE_HIDDEN));
    }
    HANDLE held = INVALID_HANDLE_VALUE;
    if (c.kept == Kept::held || c.kept == Kept::held_briefly) {
        // As a spreadsheet holds the file it shows: others may read it, not delete or replace it.
        held = CreateFileA(kept, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
    }
    std::thread letting_go;
    if (c.kept == Kept::held_briefly) {
        letting_go = std::thread([held] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            CloseHandle(held);
        });
    }
    auto start = Clock::now();
    int error = os::replace_file(copy, kept);
    auto waited = Clock::now() - start;
    if (letting_go.joinable())
        letting_go.join();
    else if (held != INVALID_HANDLE_VALUE)
        CloseHandle(held);

    EXPECT_EQ(error, c.error);
    if (c.waits) {
        EXPECT_GE(waited, std::chrono::milliseconds(900));
    }
    EXPECT_LT(waited, std::chrono::seconds(3));
    if (c.error == 0) {
        EXPECT_FALSE(fs::exists(copy));
        EXPECT_EQ(contents(kept), "Old, Row\t4\r\n");
    } else {
        EXPECT_EQ(contents(copy), "Old, Row\t4\r\n");
        if (c.kept != Kept::folder) {
            EXPECT_EQ(contents(kept), "Oldest, Row\t3\r\n");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, Replace, testing::ValuesIn(replace_cases));

TEST_F(Windows, ReplacingAMissingFileIsRefused)
{
    EXPECT_EQ(os::replace_file(copy, kept), ENOENT);
    EXPECT_FALSE(fs::exists(kept));
}

// A copy left over is removed, a read-only one too; none is nothing to do; a folder is never removed, nor
// a file that another program holds without letting it be deleted.
TEST_F(Windows, RemovingAFileLeavesNone)
{
    make_file(copy, "Old");
    EXPECT_EQ(os::remove_file(copy), 0);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(os::remove_file(copy), 0);
    EXPECT_EQ(os::remove_file("no-such-folder/copy"), 0);
    make_file(copy, "Old");
    ASSERT_TRUE(SetFileAttributesA(copy, FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(os::remove_file(copy), 0);
    EXPECT_FALSE(fs::exists(copy));
    make_file(copy, "Old");
    HANDLE held = CreateFileA(copy, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(os::remove_file(copy), os::error_open_elsewhere);
    EXPECT_EQ(contents(copy), "Old");
    // Read-only too, it stays read-only.
    ASSERT_TRUE(SetFileAttributesA(copy, FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(os::remove_file(copy), os::error_open_elsewhere);
    CloseHandle(held);
    EXPECT_EQ(contents(copy), "Old");
    EXPECT_TRUE(GetFileAttributesA(copy) & FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(SetFileAttributesA(copy, FILE_ATTRIBUTE_NORMAL));
    fs::remove(copy);
    fs::create_directory(copy);
    EXPECT_EQ(os::remove_file(copy), EISDIR);
    EXPECT_TRUE(fs::is_directory(copy));
}

// The console events that stop the program, with the stop each is told as; any other is left to Windows.
struct EventCase {
    const char* what;
    DWORD event;
    int stop;
};

void PrintTo(const EventCase& c, std::ostream* out)
{
    *out << c.what;
}

const EventCase event_cases[] = {
    {"Ctrl-C", CTRL_C_EVENT, SIGINT},
    {"Ctrl-Break", CTRL_BREAK_EVENT, SIGBREAK},
    {"the window closed", CTRL_CLOSE_EVENT, SIGTERM},
    {"a logoff", CTRL_LOGOFF_EVENT, SIGTERM},
    {"a shutdown", CTRL_SHUTDOWN_EVENT, SIGTERM},
};

class Stop : public Windows, public testing::WithParamInterface<EventCase> {};

// Standard input a pipe with nothing in it: the read waits until the stop cuts it short.
TEST_P(Stop, CutsAWaitingReadShort)
{
    const EventCase& c = GetParam();
    HANDLE read_end;
    HANDLE write_end;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
    HANDLE saved = GetStdHandle(STD_INPUT_HANDLE);
    SetStdHandle(STD_INPUT_HANDLE, read_end);
    os::start_up();
    bool stopped = false;
    std::atomic<bool> done{false};
    std::thread handler([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stopped = os::console_stop(c.event);
        // A read the stop did not cut short is let go, so that the test fails rather than waits.
        for (int waits = 0; waits < 200 && !done.load(); ++waits)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done.load()) {
            DWORD put;
            WriteFile(write_end, "!", 1, &put, nullptr);
        }
    });
    char buffer[16];
    auto start = Clock::now();
    os::Moved got = os::read_input(buffer, sizeof buffer);
    auto waited = Clock::now() - start;
    done.store(true);
    handler.join();
    int stop = os::stop_signal();
    // A read after the stop gives up at once, whatever has come: the program is stopping.
    DWORD put;
    WriteFile(write_end, "3\n", 2, &put, nullptr);
    os::Moved later = os::read_input(buffer, sizeof buffer);
    SetStdHandle(STD_INPUT_HANDLE, saved);
    CloseHandle(write_end);
    CloseHandle(read_end);
    os::start_up();

    EXPECT_TRUE(stopped);
    EXPECT_EQ(got.bytes, 0u);
    EXPECT_EQ(got.error, os::error_stopped);
    EXPECT_EQ(stop, c.stop);
    EXPECT_LT(waited, std::chrono::seconds(2));
    EXPECT_EQ(later.bytes, 0u);
    EXPECT_EQ(later.error, os::error_stopped);
    EXPECT_EQ(os::stop_signal(), 0);  // start_up starts afresh
}

INSTANTIATE_TEST_SUITE_P(Windows, Stop, testing::ValuesIn(event_cases));

// Standard output a pipe that nobody reads, full: the write waits until the stop cuts it short.
TEST_F(Windows, StopCutsAWaitingWriteShort)
{
    HANDLE read_end;
    HANDLE write_end;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 4096));
    HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, write_end);
    os::start_up();
    std::atomic<bool> done{false};
    std::thread handler([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        os::console_stop(CTRL_BREAK_EVENT);
        // A write the stop did not cut short is let go, so that the test fails rather than waits.
        for (int waits = 0; waits < 200 && !done.load(); ++waits)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done.exchange(true))
            CloseHandle(read_end);
    });
    std::string block(65536, 'x');
    int wrote = 0;
    // Bounded: the pipe holds far less than this, and the stop comes within a second.
    for (int writes = 0; writes < 1024 && wrote == 0; ++writes)
        wrote = os::write(os::standard_output, block.data(), block.size());
    bool let_go = done.exchange(true);
    handler.join();
    int stop = os::stop_signal();
    SetStdHandle(STD_OUTPUT_HANDLE, saved);
    CloseHandle(write_end);
    if (!let_go)
        CloseHandle(read_end);
    os::start_up();
    EXPECT_EQ(wrote, os::error_stopped);
    EXPECT_EQ(stop, SIGBREAK);
}

// A stop that comes while the program is busy elsewhere gives up its next read or write of a standard
// stream at once, rather than let it wait, and every one after it. A report's writes go on, so that its
// finished rows reach it.
TEST_F(Windows, StopBeforeAReadOrWriteFailsItAtOnce)
{
    os::Opened opened = os::open_report(report, true);
    ASSERT_EQ(opened.error, 0);
    HANDLE read_end;
    HANDLE write_end;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
    HANDLE saved = GetStdHandle(STD_INPUT_HANDLE);
    SetStdHandle(STD_INPUT_HANDLE, read_end);
    HANDLE saved_output = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, write_end);
    os::start_up();
    std::atomic<bool> done{false};
    std::thread handler([&] {
        os::console_stop(CTRL_C_EVENT);
        // A read that waits all the same is let go, so that the test fails rather than waits.
        for (int waits = 0; waits < 200 && !done.load(); ++waits)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done.load()) {
            DWORD put;
            WriteFile(write_end, "!", 1, &put, nullptr);
        }
    });
    // The handler records the stop before it tries to wake anyone.
    for (int waits = 0; waits < 200 && os::stop_signal() == 0; ++waits)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    int row = os::write(opened.file, "Lee\r\n", 5);
    char buffer[16];
    os::Moved got = os::read_input(buffer, sizeof buffer);
    done.store(true);
    int shown = os::write(os::standard_output, "Lee\n", 4);
    handler.join();
    SetStdHandle(STD_INPUT_HANDLE, saved);
    SetStdHandle(STD_OUTPUT_HANDLE, saved_output);
    CloseHandle(write_end);
    CloseHandle(read_end);
    os::start_up();
    EXPECT_EQ(row, 0);
    EXPECT_EQ(got.error, os::error_stopped);
    EXPECT_EQ(shown, os::error_stopped);
    EXPECT_EQ(os::close_report(opened.file), 0);
    EXPECT_EQ(contents(report), "Lee\r\n");
}

// The waits within a read or write of a standard stream left non-blocking end at a stop, as the reads and
// writes do: standard input a pipe with nothing in it, and standard output a full pipe.
TEST_F(Windows, StopEndsTheWaitsForAStream)
{
    HANDLE read_end;
    HANDLE write_end;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 4096));
    DWORD no_wait = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    ASSERT_TRUE(SetNamedPipeHandleState(read_end, &no_wait, nullptr, nullptr));
    ASSERT_TRUE(SetNamedPipeHandleState(write_end, &no_wait, nullptr, nullptr));
    HANDLE saved_input = GetStdHandle(STD_INPUT_HANDLE);
    HANDLE saved_output = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_INPUT_HANDLE, read_end);
    os::start_up();
    std::thread handler([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        os::console_stop(CTRL_C_EVENT);
    });
    char buffer[16];
    os::Moved got = os::read_input(buffer, sizeof buffer);
    handler.join();
    SetStdHandle(STD_INPUT_HANDLE, saved_input);
    SetStdHandle(STD_OUTPUT_HANDLE, write_end);
    os::start_up();
    handler = std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        os::console_stop(CTRL_C_EVENT);
    });
    // Far more than the pipe holds, which nobody reads.
    std::string block(65536, 'x');
    int wrote = os::write(os::standard_output, block.data(), block.size());
    handler.join();
    SetStdHandle(STD_OUTPUT_HANDLE, saved_output);
    CloseHandle(write_end);
    CloseHandle(read_end);
    os::start_up();
    EXPECT_EQ(got.bytes, 0u);
    EXPECT_EQ(got.error, os::error_stopped);
    EXPECT_EQ(wrote, os::error_stopped);
}

// An event that is no stop is left to Windows' other handlers.
TEST_F(Windows, OtherEventIsNoStop)
{
    EXPECT_FALSE(os::console_stop(0x7fff));
    EXPECT_EQ(os::stop_signal(), 0);
}

// The first stop is the one the program ends by.
TEST_F(Windows, FirstStopCounts)
{
    std::thread handler([] {
        os::console_stop(CTRL_CLOSE_EVENT);
        os::console_stop(CTRL_C_EVENT);
    });
    // Waited for by a wait of the program's own, which the stop cuts short.
    for (int waits = 0; waits < 200 && os::stop_signal() == 0; ++waits)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(os::write(os::standard_output, "x", 1), os::error_stopped);
    handler.join();
    EXPECT_EQ(os::stop_signal(), SIGTERM);
}

}  // namespace
