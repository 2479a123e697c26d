#include "dialogue_run.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "check.h"
#include "dialogue.h"
#include "output.h"

namespace {

int input_fd = -1;
int output_fd = -1;
int scratch_fd = -1;
std::string scratch;
std::string report_path;
std::string opening;
std::string closing;

void load(int fd, std::string_view bytes)
{
    CHECK(::ftruncate(fd, 0) == 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        CHECK(wrote > 0);
        done += static_cast<std::size_t>(wrote);
    }
    CHECK(::lseek(fd, 0, SEEK_SET) == 0);
}

std::string contents_of(int fd)
{
    std::string all;
    char chunk[65536];
    for (ssize_t got; (got = ::pread(fd, chunk, sizeof chunk, static_cast<off_t>(all.size()))) > 0;)
        all.append(chunk, static_cast<std::size_t>(got));
    return all;
}

// The report as the run left it, or nothing when the run made none.
std::optional<std::string> report_contents()
{
    int fd = ::open(report_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        CHECK(errno == ENOENT);
        return std::nullopt;
    }
    std::string all = contents_of(fd);
    ::close(fd);
    return all;
}

// What `write` puts on the console, caught on a descriptor of its own.
std::string console_text(void (*write)(const Banner&), const Banner& banner)
{
    load(output_fd, "");
    reset_output(output_fd);
    write(banner);
    CHECK(finish_console() == 0);
    return contents_of(output_fd);
}

bool contains_inf_or_nan(std::string_view text)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        char word[3] = {lower(text[i]), lower(text[i + 1]), lower(text[i + 2])};
        std::string_view three(word, 3);
        if (three == "inf" || three == "nan")
            return true;
    }
    return false;
}

// Line breaks come only as carriage return and line feed together, and the report begins with one.
void check_report_lines(std::string_view report)
{
    CHECK(report.substr(0, 2) == "\r\n");
    for (std::size_t i = 0; i < report.size(); ++i) {
        if (report[i] == '\n')
            CHECK(i > 0 && report[i - 1] == '\r');
        if (report[i] == '\r')
            CHECK(i + 1 < report.size() && report[i + 1] == '\n');
    }
}

void remove_scratch()
{
    ::unlink(report_path.c_str());
    ::rmdir(scratch.c_str());
}

}  // namespace

std::size_t occurrences(std::string_view text, std::string_view piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

void prepare(const Program& program)
{
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = std::string(temporary && *temporary ? temporary : "/tmp") + "/" + program.name + "-fuzz-XXXXXX";
    CHECK(::mkdtemp(pattern.data()) != nullptr);
    scratch = pattern;
    report_path = scratch + "/" + program.report;
    scratch_fd = ::open(scratch.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    CHECK(scratch_fd >= 0);
    std::atexit(remove_scratch);

    input_fd = memfd_create("standard-input", 0);
    output_fd = memfd_create("standard-output", 0);
    CHECK(input_fd >= 0 && output_fd >= 0);
    start_console(program.name);
    opening = console_text(write_opening, *program.banner);
    closing = console_text(write_closing, *program.banner);
    reset_output(1);
}

void run_and_check(const Program& program, const std::uint8_t* data, std::size_t size)
{
    std::string_view answers(reinterpret_cast<const char*>(data), size);
    ::unlink(report_path.c_str());
    load(input_fd, answers);
    CHECK(::dup2(input_fd, 0) == 0);
    console_input.reset(0);
    load(output_fd, "");
    reset_output(output_fd);

    // The dialogue runs in the scratch directory; libFuzzer's own paths stay relative to where it started.
    int started_in = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    CHECK(started_in >= 0 && ::fchdir(scratch_fd) == 0);
    start_console(program.name);
    program.dialogue();
    int status = finish_console();
    CHECK(::fchdir(started_in) == 0);
    ::close(started_in);

    std::string out = contents_of(output_fd);
    std::optional<std::string> report = report_contents();
    reset_output(1);

    // Nothing can fail on a scratch directory and a memory file.
    CHECK(status == 0);

    // The opening first; the closing last, and only once.
    CHECK(out.size() >= opening.size() + closing.size());
    CHECK(std::string_view(out).substr(0, opening.size()) == opening);
    CHECK(std::string_view(out).substr(out.size() - closing.size()) == closing);
    std::string_view thanks = program.banner->thanks;
    CHECK(occurrences(out, thanks) == 1);

    // Every result shown has its row, and every row is whole.
    std::size_t shown = program.results_shown(out);
    CHECK(report.has_value() == (program.report_always || shown > 0));
    if (report) {
        check_report_lines(*report);
        CHECK(occurrences(*report, "\r\n") == 2 + shown);
        // Rows follow the empty first line, the header line and the rule line.
        std::size_t row_start = 0;
        for (std::size_t line = 0; line < 3 + shown; ++line) {
            std::size_t end = report->find("\r\n", row_start);
            if (end == std::string::npos)
                end = report->size();
            if (line >= 3)
                CHECK(occurrences(std::string_view(*report).substr(row_start, end - row_start), "\t") ==
                      program.row_tabs);
            row_start = end + 2;
        }
    }

    // No real is ever written as an infinity or not-a-number. Words echo the input, so the check holds
    // only for inputs that do not spell such a word themselves.
    if (!contains_inf_or_nan(answers)) {
        std::string_view dialogue =
            std::string_view(out).substr(opening.size(), out.size() - opening.size() - closing.size());
        CHECK(!contains_inf_or_nan(dialogue));
        if (report)
            CHECK(!contains_inf_or_nan(*report));
    }
}
