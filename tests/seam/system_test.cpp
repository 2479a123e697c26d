// The platform's own system (system_posix.cpp or system_windows.cpp) tested in place, against the real
// operating system: reports made where a file, a read-only file, a hidden file or a directory already
// stands, and standard streams that are pipes with and without their other end, left non-blocking, or
// missing. The fake system stands in for it everywhere else; here the test itself puts a pipe or nothing
// in place of its own standard streams, makes the calls, and puts its streams back before it checks
// anything, so that GoogleTest's output is never written into a pipe under test.

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "system.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// The operating system's own calls, to set up what the seam then meets.
namespace native {

#ifdef _WIN32
using Handle = HANDLE;
const Handle none = nullptr;

struct Pipe {
    Handle read;
    Handle write;
};

Pipe make_pipe()
{
    Pipe pipe{};
    EXPECT_TRUE(CreatePipe(&pipe.read, &pipe.write, nullptr, 0));
    return pipe;
}

void close(Handle handle)
{
    CloseHandle(handle);
}

void put(Handle handle, const std::string& bytes)
{
    DWORD put = 0;
    EXPECT_TRUE(WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr));
}

std::string take(Handle handle, std::size_t size)
{
    std::string bytes(size, '\0');
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(handle, bytes.data(), static_cast<DWORD>(size), &got, nullptr));
    bytes.resize(got);
    return bytes;
}

Handle open_for_reading(const char* name)
{
    return CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

Handle open_for_writing(const char* name)
{
    return CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, 0, nullptr);
}

// A handle value that a parent could hand down, but that is open in no process.
Handle not_open()
{
    return reinterpret_cast<Handle>(static_cast<std::intptr_t>(0x7ff0));
}

void set_non_blocking(Handle handle)
{
    DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
    EXPECT_TRUE(SetNamedPipeHandleState(handle, &mode, nullptr, nullptr));
}

const DWORD std_handles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};

// Puts `replacement` (or nothing) in place of standard stream `stream`, until destroyed.
class Swap {
public:
    Swap(os::File stream, Handle replacement)
        : stream_(stream.standard_stream()), saved_(GetStdHandle(std_handles[stream_]))
    {
        SetStdHandle(std_handles[stream_], replacement);
        os::start_up();
    }
    ~Swap()
    {
        SetStdHandle(std_handles[stream_], saved_);
        os::start_up();
    }

private:
    int stream_;
    Handle saved_;
};
#else
using Handle = int;
const Handle none = -1;

struct Pipe {
    Handle read;
    Handle write;
};

Pipe make_pipe()
{
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    return {ends[0], ends[1]};
}

void close(Handle handle)
{
    ::close(handle);
}

void put(Handle handle, const std::string& bytes)
{
    EXPECT_EQ(::write(handle, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

std::string take(Handle handle, std::size_t size)
{
    std::string bytes(size, '\0');
    ssize_t got = ::read(handle, bytes.data(), size);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

Handle open_for_reading(const char* name)
{
    return ::open(name, O_RDONLY);
}

Handle open_for_writing(const char* name)
{
    return ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
}

void set_non_blocking(Handle handle)
{
    ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) | O_NONBLOCK);
}

// Puts `replacement` (or nothing: the stream closed) in place of standard stream `stream`, until destroyed.
class Swap {
public:
    Swap(os::File stream, Handle replacement) : stream_(stream.standard_stream()), saved_(::dup(stream_))
    {
        if (replacement == none)
            ::close(stream_);
        else
            ::dup2(replacement, stream_);
        os::start_up();
    }
    ~Swap()
    {
        ::dup2(saved_, stream_);
        ::close(saved_);
    }

private:
    int stream_;
    int saved_;
};
#endif

}  // namespace native

// Each test runs in a directory of its own, where the report is made.
class InPlace : public testing::Test {
protected:
    void SetUp() override
    {
        os::start_up();
        saved_ = fs::current_path();
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        for (char& c : name) {
            if (c == '/')
                c = '-';
        }
        directory_ = fs::temp_directory_path() / ("system-test-" + name);
        fs::remove_all(directory_);
        fs::create_directories(directory_);
        fs::current_path(directory_);
    }
    void TearDown() override
    {
#ifndef _WIN32
        // Caught since start_up(), a runner's signal would no longer end the tests.
        for (int stop : {SIGINT, SIGTERM, SIGHUP})
            std::signal(stop, SIG_DFL);
#endif
        fs::current_path(saved_);
        std::error_code ignored;
        fs::permissions(directory_ / report, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(directory_, ignored);
    }

    static constexpr const char* report = "Stugrade.txt";

private:
    fs::path saved_;
    fs::path directory_;
};

std::string contents(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void make_file(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Tells whether `file` is a report's own: a file, and none of the standard streams, whose place a report
// never takes.
bool is_report_file(os::File file)
{
    return file != os::no_file && file.standard_stream() < 0;
}

// What stands in the report's place before it is made.
enum class Setup { nothing, existing, read_only, hidden, directory };

struct ReportCase {
    const char* what;
    Setup setup;
    int error;         // of open_report
    std::string left;  // what the file holds afterwards
};

void PrintTo(const ReportCase& c, std::ostream* out)
{
    *out << c.what;
}

const ReportCase report_cases[] = {
    {"a new report", Setup::nothing, 0, "Lee, Ann\t3"},
    {"an existing report emptied", Setup::existing, 0, "Lee, Ann\t3"},
    {"a read-only file left as it is", Setup::read_only, EACCES, "Old, Row\t4\r\n"},
    {"a hidden file emptied, and still hidden", Setup::hidden, 0, "Lee, Ann\t3"},
    {"a directory in the report's place", Setup::directory, EISDIR, ""},
};

class Report : public InPlace, public testing::WithParamInterface<ReportCase> {};

TEST_P(Report, IsMadeOrRefusedAsTheFileInItsPlaceAllows)
{
    const ReportCase& c = GetParam();
    if (c.setup == Setup::directory)
        fs::create_directory(report);
    else if (c.setup != Setup::nothing)
        make_file(report, "Old, Row\t4\r\n");
    if (c.setup == Setup::read_only)
        fs::permissions(report, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
#ifdef _WIN32
    if (c.setup == Setup::hidden) {
        ASSERT_TRUE(SetFileAttributesA(report, FILE_ATTRIBUTE_HIDDEN));
    }
#endif

    os::Opened opened = os::open_report(report, true);
    ASSERT_EQ(opened.error, c.error);
    if (c.error == 0) {
        ASSERT_TRUE(is_report_file(opened.file));
        EXPECT_FALSE(os::is_terminal(opened.file));
        // Made, the report still holds what it held, to be kept, until it is emptied.
        EXPECT_EQ(contents(report), c.setup == Setup::nothing ? "" : "Old, Row\t4\r\n");
        EXPECT_EQ(os::empty_report(opened.file), 0);
        std::string row = "Lee, Ann\t3";
        EXPECT_EQ(os::write(opened.file, row.data(), row.size()), 0);
        EXPECT_EQ(os::close_report(opened.file), 0);
    } else {
        EXPECT_EQ(opened.file, os::no_file);
    }
    if (c.setup != Setup::directory) {
        EXPECT_EQ(contents(report), c.left);
    }
#ifdef _WIN32
    if (c.setup == Setup::hidden) {
        EXPECT_TRUE(GetFileAttributesA(report) & FILE_ATTRIBUTE_HIDDEN);
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(InPlace, Report, testing::ValuesIn(report_cases));

TEST_F(InPlace, ReportInAFolderThatDoesNotExistIsRefused)
{
    os::Opened opened = os::open_report("no-such-folder/Stugrade.txt", true);
    EXPECT_EQ(opened.error, ENOENT);
    EXPECT_EQ(opened.file, os::no_file);
}

// A report looked at but not created: one that exists is held, and a missing one is none, told only by
// whether its folder would take it.
TEST_F(InPlace, ReportNotCreatedIsHeldWhereItExists)
{
    os::Opened missing = os::open_report(report, false);
    EXPECT_EQ(missing.file, os::no_file);
    EXPECT_EQ(missing.error, 0);
    EXPECT_FALSE(fs::exists(report));
    make_file(report, "Old, Row\t4\r\n");
    os::Opened held = os::open_report(report, false);
    ASSERT_EQ(held.error, 0);
    EXPECT_TRUE(is_report_file(held.file));
    EXPECT_EQ(os::close_report(held.file), 0);
    EXPECT_EQ(contents(report), "Old, Row\t4\r\n");
}

// A file that a standard stream goes to is the user's: never opened as the report, nor taken for the copy
// of one or for NAME.bak, nor removed as a copy left behind.
TEST_F(InPlace, AStandardStreamsFileIsNeverTakenForTheReportsOwn)
{
    make_file("other.txt", "Old, Row\t4\r\n");
    native::Handle output = native::open_for_writing(report);
    os::Opened opened;
    os::Opened copy;
    os::Opened kept;
    int removed;
    {
        native::Swap swap(os::standard_output, output);
        opened = os::open_report(report, true);
        os::Opened other = os::open_report("other.txt", false);
        EXPECT_EQ(other.error, 0);
        copy = os::create_copy(report, other.file, "other.txt.bak");
        kept = os::create_copy("other.txt.bak.tmp", other.file, report);
        removed = os::remove_file(report);
        if (other.file != os::no_file) {
            EXPECT_EQ(os::close_report(other.file), 0);
        }
    }
    native::close(output);
    EXPECT_EQ(opened.error, os::error_standard_output);
    EXPECT_EQ(opened.file, os::no_file);
    EXPECT_EQ(copy.error, os::error_standard_output);
    EXPECT_EQ(kept.error, os::error_standard_output);
    EXPECT_FALSE(fs::exists("other.txt.bak.tmp"));
    EXPECT_EQ(removed, os::error_standard_output);
    EXPECT_TRUE(fs::exists(report));
    EXPECT_EQ(contents("other.txt"), "Old, Row\t4\r\n");
}

// What a read of standard input gives, taken while the pipe stands in its place.
struct Read {
    bool ready;
    os::Moved moved;
    std::string bytes;
};

Read read_standard_input(native::Handle replacement, std::size_t size = 64)
{
    native::Swap swap(os::standard_input, replacement);
    Read read{os::input_ready(), {}, std::string(size, '\0')};
    read.moved = os::read_input(read.bytes.data(), size);
    read.bytes.resize(read.moved.bytes);
    return read;
}

TEST_F(InPlace, InputPipeWithItsWriterGivesWhatWasWritten)
{
    native::Pipe pipe = native::make_pipe();
    native::put(pipe.write, "3\nA\n");
    Read read = read_standard_input(pipe.read);
    native::close(pipe.write);
    native::close(pipe.read);
    EXPECT_TRUE(read.ready);
    EXPECT_EQ(read.moved.error, 0);
    EXPECT_EQ(read.bytes, "3\nA\n");
}

TEST_F(InPlace, InputPipeWithoutItsWriterEnds)
{
    native::Pipe pipe = native::make_pipe();
    native::put(pipe.write, "3\n");
    native::close(pipe.write);
    Read first;
    Read second;
    {
        native::Swap swap(os::standard_input, pipe.read);
        char buffer[64];
        first.moved = os::read_input(buffer, sizeof buffer);
        first.bytes.assign(buffer, first.moved.bytes);
        second.ready = os::input_ready();
        second.moved = os::read_input(buffer, sizeof buffer);
    }
    native::close(pipe.read);
    EXPECT_EQ(first.bytes, "3\n");
    EXPECT_TRUE(second.ready);
    EXPECT_EQ(second.moved.bytes, 0u);
    EXPECT_EQ(second.moved.error, 0);
}

TEST_F(InPlace, InputPipeWithNothingYetIsNotReady)
{
    native::Pipe pipe = native::make_pipe();
    bool ready;
    {
        native::Swap swap(os::standard_input, pipe.read);
        ready = os::input_ready();
    }
    native::close(pipe.write);
    native::close(pipe.read);
    EXPECT_FALSE(ready);
}

// A pipe left non-blocking by whoever started the program is waited for within the read, which gives
// what comes, or the end where the writer goes.
TEST_F(InPlace, NonBlockingInputPipeIsWaitedFor)
{
    native::Pipe pipe = native::make_pipe();
    native::set_non_blocking(pipe.read);
    Read later;
    {
        native::Swap swap(os::standard_input, pipe.read);
        char buffer[64];
        std::thread writer([&pipe] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            native::put(pipe.write, "5\n");
        });
        later.moved = os::read_input(buffer, sizeof buffer);
        later.bytes.assign(buffer, later.moved.bytes);
        writer.join();
    }
    native::close(pipe.write);
    native::close(pipe.read);
    EXPECT_EQ(later.moved.error, 0);
    EXPECT_EQ(later.bytes, "5\n");
}

TEST_F(InPlace, NonBlockingInputPipeWhoseWriterGoesEnds)
{
    native::Pipe pipe = native::make_pipe();
    native::set_non_blocking(pipe.read);
    os::Moved end;
    {
        native::Swap swap(os::standard_input, pipe.read);
        std::thread writer([&pipe] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            native::close(pipe.write);
        });
        char buffer[64];
        end = os::read_input(buffer, sizeof buffer);
        writer.join();
    }
    native::close(pipe.read);
    EXPECT_EQ(end.bytes, 0u);
    EXPECT_EQ(end.error, 0);
}

TEST_F(InPlace, MissingStandardInputReadsAsEmpty)
{
    Read read = read_standard_input(native::none);
    EXPECT_TRUE(read.ready);
    EXPECT_EQ(read.moved.bytes, 0u);
    EXPECT_EQ(read.moved.error, 0);
}

TEST_F(InPlace, InputFileIsReadyAndGivesItsBytes)
{
    make_file("answers.txt", "1\nAnn\n");
    native::Handle file = native::open_for_reading("answers.txt");
    Read read = read_standard_input(file);
    native::close(file);
    EXPECT_TRUE(read.ready);
    EXPECT_EQ(read.bytes, "1\nAnn\n");
}

// Standard input open for writing only: a read refused, told as a right denied on Windows (where it is
// ERROR_ACCESS_DENIED, as for a right taken away on a network share), as a bad descriptor on POSIX.
TEST_F(InPlace, InputOpenOnlyForWritingIsRefused)
{
    native::Pipe pipe = native::make_pipe();
    os::Moved read;
    {
        native::Swap swap(os::standard_input, pipe.write);
        char buffer[64];
        read = os::read_input(buffer, sizeof buffer);
    }
    native::close(pipe.write);
    native::close(pipe.read);
    EXPECT_EQ(read.bytes, 0u);
#ifdef _WIN32
    EXPECT_EQ(read.error, EACCES);
#else
    EXPECT_EQ(read.error, EBADF);
#endif
}

#ifdef _WIN32
// A device that is neither a console nor a pipe (NUL) may make a read wait, and reads as empty.
TEST_F(InPlace, InputDeviceMayWaitAndReadsAsEmpty)
{
    native::Handle device = native::open_for_reading("NUL");
    Read read = read_standard_input(device);
    native::close(device);
    EXPECT_FALSE(read.ready);
    EXPECT_EQ(read.moved.bytes, 0u);
}

// A standard handle handed down but open in no process is none: the report made later cannot take its
// place, and standard input reads as empty.
TEST_F(InPlace, StandardInputNotOpenInTheProcessIsNone)
{
    Read read = read_standard_input(native::not_open());
    EXPECT_TRUE(read.ready);
    EXPECT_EQ(read.moved.bytes, 0u);
    EXPECT_EQ(read.moved.error, 0);
}
#endif

// What writes to standard output or error give, taken while `replacement` stands in its place.
int write_standard(os::File stream, native::Handle replacement)
{
    native::Swap swap(stream, replacement);
    return os::write(stream, "Lee\n", 4);
}

TEST_F(InPlace, OutputPipeWithoutItsReaderIsABrokenPipe)
{
    native::Pipe pipe = native::make_pipe();
    native::close(pipe.read);
    int wrote = write_standard(os::standard_output, pipe.write);
    native::close(pipe.write);
    EXPECT_EQ(wrote, EPIPE);
}

TEST_F(InPlace, OutputPipeWithItsReaderTakesTheBytes)
{
    native::Pipe pipe = native::make_pipe();
    int wrote = write_standard(os::standard_output, pipe.write);
    bool terminal;
    {
        native::Swap swap(os::standard_output, pipe.write);
        terminal = os::is_terminal(os::standard_output);
    }
    native::close(pipe.write);
    EXPECT_EQ(wrote, 0);
    EXPECT_EQ(native::take(pipe.read, 16), "Lee\n");
    native::close(pipe.read);
    EXPECT_FALSE(terminal);
}

TEST_F(InPlace, MissingStandardOutputRefusesWritesAndMissingStandardErrorTakesThem)
{
    EXPECT_EQ(write_standard(os::standard_output, native::none), EBADF);
    EXPECT_EQ(write_standard(os::standard_error, native::none), 0);
}

// A pipe left non-blocking that fills is waited for within the write, which goes on until every byte
// has gone: far more than a pipe holds.
TEST_F(InPlace, FullNonBlockingOutputPipeIsWaitedFor)
{
    native::Pipe pipe = native::make_pipe();
    native::set_non_blocking(pipe.write);
    const std::string rows(1 << 20, 'x');
    int wrote;
    std::size_t drained = 0;
    {
        native::Swap swap(os::standard_output, pipe.write);
        std::thread reader([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            for (std::string piece; drained < rows.size() && !(piece = native::take(pipe.read, 65536)).empty();)
                drained += piece.size();
        });
        wrote = os::write(os::standard_output, rows.data(), rows.size());
        reader.join();
    }
    native::close(pipe.write);
    native::close(pipe.read);
    EXPECT_EQ(wrote, 0);
    EXPECT_EQ(drained, rows.size());
}

#ifdef _WIN32
// A message longer than the read's buffer, on a pipe read a message at a time: the bytes read are kept
// and the rest comes with the next read.
TEST_F(InPlace, MessagePipeLongerThanTheBufferKeepsTheBytesRead)
{
    const char* name = R"(\\.\pipe\system-test-message-pipe)";
    HANDLE server = CreateNamedPipeA(name, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_MESSAGE | PIPE_WAIT, 1, 4096, 4096, 0,
                                     nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    HANDLE client = CreateFileA(name, GENERIC_READ | FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(client, INVALID_HANDLE_VALUE);
    DWORD mode = PIPE_READMODE_MESSAGE;
    ASSERT_TRUE(SetNamedPipeHandleState(client, &mode, nullptr, nullptr));
    native::put(server, "Lee, Ann\n");
    Read first;
    Read rest;
    {
        native::Swap swap(os::standard_input, client);
        char buffer[16];
        first.moved = os::read_input(buffer, 4);
        first.bytes.assign(buffer, first.moved.bytes);
        rest.moved = os::read_input(buffer, sizeof buffer);
        rest.bytes.assign(buffer, rest.moved.bytes);
    }
    CloseHandle(client);
    CloseHandle(server);
    EXPECT_EQ(first.moved.error, 0);
    EXPECT_EQ(first.bytes, "Lee,");
    EXPECT_EQ(rest.bytes, " Ann\n");
}

// A report held open without sharing, as a spreadsheet holds the file it shows, is waited for about a
// second and then told as open in another program; one let go within that time is made.
TEST_F(InPlace, ReportHeldByAnotherProgramIsWaitedForThenTold)
{
    HANDLE held = CreateFileA(report, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    auto start = std::chrono::steady_clock::now();
    os::Opened opened = os::open_report(report, true);
    auto waited = std::chrono::steady_clock::now() - start;
    CloseHandle(held);
    EXPECT_EQ(opened.error, os::error_open_elsewhere);
    EXPECT_EQ(opened.file, os::no_file);
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_LT(waited, std::chrono::seconds(3));

    held = CreateFileA(report, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread letting_go([held] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        CloseHandle(held);
    });
    opened = os::open_report(report, true);
    letting_go.join();
    EXPECT_EQ(opened.error, 0);
    if (opened.error == 0) {
        EXPECT_EQ(os::close_report(opened.file), 0);
    }
}
#endif

}  // namespace

namespace {

// Windows programs are asked for their help with /? too; elsewhere no option is the platform's own.
TEST(NativeHelpOption, IsSlashQuestionMarkOnWindowsAlone)
{
#ifdef _WIN32
    ASSERT_NE(os::native_help_option(), nullptr);
    EXPECT_STREQ(os::native_help_option(), "/?");
#else
    EXPECT_EQ(os::native_help_option(), nullptr);
#endif
}

}  // namespace

namespace {

// The tests are started by CTest, under wine through wine's own launcher: never from Explorer.
TEST(StartedFromExplorer, IsNotTheTestsParent)
{
    EXPECT_FALSE(os::started_from_explorer());
}

// A wait for Enter on a standard input that is no console returns at once, and takes none of its bytes.
TEST_F(InPlace, WaitForEnterOnAPipeReturnsAtOnceAndTakesNothing)
{
    native::Pipe pipe = native::make_pipe();
    native::put(pipe.write, "\n1\n");
    native::close(pipe.write);
    int waited;
    char buffer[8];
    os::Moved read;
    {
        native::Swap swap(os::standard_input, pipe.read);
        waited = os::wait_for_enter();
        read = os::read_input(buffer, sizeof buffer);
    }
    native::close(pipe.read);
    EXPECT_EQ(waited, 0);
    EXPECT_EQ(std::string(buffer, read.bytes), "\n1\n");
}

// Standard output and standard error are one file when both are the same file, two when they are two
// files; a standard output that is not open is no file, and shares nothing.
TEST_F(InPlace, OutputsAreSharedOnlyWhereTheyAreOneFile)
{
    native::Handle one = native::open_for_writing("one.txt");
    native::Handle other = native::open_for_writing("other.txt");
    {
        native::Swap output(os::standard_output, one);
        native::Swap error(os::standard_error, one);
        EXPECT_TRUE(os::outputs_shared());
    }
    {
        native::Swap output(os::standard_output, one);
        native::Swap error(os::standard_error, other);
        EXPECT_FALSE(os::outputs_shared());
    }
    {
        native::Swap output(os::standard_output, native::none);
        native::Swap error(os::standard_error, other);
        EXPECT_FALSE(os::outputs_shared());
    }
    native::close(one);
    native::close(other);
    os::start_up();
}

#ifndef _WIN32
// A stop signal sent from another thread to the one that makes the calls, once `delay` has passed after
// after().
class StopSent {
public:
    explicit StopSent(int stop) : stop_(stop), caller_(::pthread_self())
    {
    }
    void after(std::chrono::milliseconds delay)
    {
        sender_ = std::thread([this, delay] {
            std::this_thread::sleep_for(delay);
            ::pthread_kill(caller_, stop_);
        });
    }
    ~StopSent()
    {
        if (sender_.joinable())
            sender_.join();
    }

private:
    int stop_;
    pthread_t caller_;
    std::thread sender_;
};

// Ends the test process (SIGALRM, uncaught) if a call that a stop should end waits on instead: the stop
// signals are caught meanwhile, so that a runner's own SIGTERM would not end it.
class Deadline {
public:
    Deadline() { ::alarm(10); }
    ~Deadline() { ::alarm(0); }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
};

// Each stop signal stops a read waiting on standard input: the read gives up, and so does every read
// after it, at once, whatever has come: the program is stopping.
TEST_F(InPlace, StopSignalEndsAWaitingReadAndEveryReadAfterIt)
{
    Deadline deadline;
    for (int stop : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(stop);
        native::Pipe pipe = native::make_pipe();
        os::Moved waited;
        os::Moved after;
        int seen;
        {
            native::Swap swap(os::standard_input, pipe.read);
            char buffer[64];
            StopSent sent(stop);
            sent.after(std::chrono::milliseconds(100));
            waited = os::read_input(buffer, sizeof buffer);
            native::put(pipe.write, "5\n");
            after = os::read_input(buffer, sizeof buffer);
            seen = os::stop_signal();
        }
        EXPECT_EQ(native::take(pipe.read, 16), "5\n");
        native::close(pipe.write);
        native::close(pipe.read);
        EXPECT_EQ(waited.bytes, 0u);
        EXPECT_EQ(waited.error, os::error_stopped);
        EXPECT_EQ(after.bytes, 0u);
        EXPECT_EQ(after.error, os::error_stopped);
        EXPECT_EQ(seen, stop);
    }
    os::start_up();
    EXPECT_EQ(os::stop_signal(), 0);
}

// A write to a full standard output, and one that waits for a pipe left non-blocking to take more, are
// stopped alike; a report's write goes on.
TEST_F(InPlace, StopSignalEndsAWaitingWrite)
{
    Deadline deadline;
    native::Pipe pipe = native::make_pipe();
    native::set_non_blocking(pipe.write);
    std::string block(4096, 'x');
    while (::write(pipe.write, block.data(), block.size()) > 0) {
    }
    int written;
    int waited;
    int reported;
    {
        native::Swap swap(os::standard_output, pipe.write);
        ::fcntl(pipe.write, F_SETFL, ::fcntl(pipe.write, F_GETFL) & ~O_NONBLOCK);
        {
            StopSent sent(SIGTERM);
            sent.after(std::chrono::milliseconds(100));
            written = os::write(os::standard_output, block.data(), block.size());
        }
        os::start_up();
        native::set_non_blocking(pipe.write);
        {
            StopSent sent(SIGINT);
            sent.after(std::chrono::milliseconds(100));
            waited = os::write(os::standard_output, block.data(), block.size());
        }
        os::Opened made = os::open_report(report, true);
        reported = os::write(made.file, "Lee\n", 4);
        os::close_report(made.file);
    }
    native::close(pipe.write);
    native::close(pipe.read);
    EXPECT_EQ(written, os::error_stopped);
    EXPECT_EQ(waited, os::error_stopped);
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(contents(report), "Lee\n");
    os::start_up();
}

// Of two stops, the program ends by the first.
TEST_F(InPlace, FirstStopSignalIsTheOneTold)
{
    std::raise(SIGTERM);
    std::raise(SIGINT);
    EXPECT_EQ(os::stop_signal(), SIGTERM);
    os::start_up();
}

// A stop signal the program was started with ignored (nohup) stays ignored.
TEST_F(InPlace, StopSignalIgnoredAtTheStartStaysIgnored)
{
    std::signal(SIGHUP, SIG_IGN);
    os::start_up();
    std::raise(SIGHUP);
    EXPECT_EQ(os::stop_signal(), 0);
    std::signal(SIGHUP, SIG_DFL);
    os::start_up();
    std::raise(SIGHUP);
    EXPECT_EQ(os::stop_signal(), SIGHUP);
    os::start_up();
}

// The program ends by the stop as the signal would have ended it uncaught, so that a shell sees it.
TEST(EndByStop, RaisesTheSignalWithItsDefaultAction)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int stop : {SIGINT, SIGTERM, SIGHUP}) {
        EXPECT_EXIT(
            {
                os::start_up();
                os::end_by_stop(stop);
            },
            testing::KilledBySignal(stop), "");
    }
}
#endif

}  // namespace
