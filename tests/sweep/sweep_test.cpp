// Every call that a complete session makes of the system, failed in turn with each error that call can
// meet: the program must carry on as a user would want, warn once about what failed, and end with the
// status that says so. Run on the program's session of several students with a rejected answer in it,
// typed a line at a time on a terminal, also there all at once from a file, and typed on the console of a
// program started from Explorer, which asks for Enter after its closing lines and waits for it; and with
// an earlier report in place, longer than the session's, which is kept as NAME.bak unless a call of its
// keeping fails, when it is left whole and the run writes no report. The rejected answer is told on
// standard error every way.

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "error_text.h"
#include "fake_system.h"
#include "programs.h"

namespace {

using fake::Call;

std::string file_bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Outcome {
    std::string out;
    std::string err;
    std::string screen;  // both, in the order written
    std::optional<std::string> report;
    std::optional<std::string> kept;  // NAME.bak
    std::optional<std::string> copy;  // NAME.bak.tmp, which no run may leave
    int status;
    std::optional<os::File> fault_met;
};

// How the session is given: its delivery, and whether on the console of a program started from Explorer.
struct Started {
    fake::Delivery delivery;
    bool from_explorer;
    bool earlier = false;  // an earlier report is in place
};

// An earlier report longer than any session's, read in more than one piece.
std::string earlier_report()
{
    std::string earlier = "\r\nAn earlier run's report\r\n";
    for (int row = 0; row < 40; ++row)
        earlier += "Earlier\tRow\t" + std::to_string(row) + "\r\n";
    return earlier;
}

std::string kept_name()
{
    return std::string(tested_program().report) + ".bak";
}

Outcome run(std::string_view input, Started started, const std::vector<fake::Fault>& faults = {},
            bool from_file = true)
{
    fake::start(input, started.delivery);
    fake::set_terminal(os::standard_input, started.delivery == fake::Delivery::line_at_a_time);
    fake::set_terminal(os::standard_output, started.from_explorer);
    fake::set_started_from_explorer(started.from_explorer);
    if (!from_file)
        fake::set_input_file(false);
    if (started.earlier)
        fake::put_file(tested_program().report, earlier_report());
    for (const fake::Fault& fault : faults)
        fake::inject(fault);
    int status = run_program();
    return {fake::written(os::standard_output), fake::written(os::standard_error), fake::screen(),
            fake::file(tested_program().report), fake::file(kept_name()), fake::file(kept_name() + ".tmp"),
            status, fake::fault_met()};
}

// The errors each call can meet; fake::one_byte stands for a transfer of a single byte, and for
// input_ready for an input not ready yet.
std::vector<int> errors_of(Call call)
{
    switch (call) {
    case Call::read_input:
        return {EINTR, EAGAIN, fake::one_byte, EIO, EBADF};
    case Call::input_ready:
        return {fake::one_byte};
    case Call::wait_for_input:
        return {EINTR, EIO};
    case Call::write:
        return {EINTR, EAGAIN, fake::one_byte, EIO, ENOSPC, EFBIG, EPIPE};
    case Call::wait_for_output:
        return {EINTR, EIO};
    case Call::open_report:
        return {EINTR, EACCES, EISDIR, ENOSPC, EIO};
    case Call::empty_report:
        return {EINTR, EACCES, EIO};
    case Call::close_report:
        return {EINTR, EIO, ENOSPC};
    case Call::wait_for_enter:
        return {EINTR, EIO};
    case Call::read_report:
        return {EINTR, fake::one_byte, EIO};
    case Call::create_copy:
        return {EINTR, EACCES, EISDIR, ENOSPC, EIO};
    case Call::sync_file:
        return {EINTR, EIO, ENOSPC};
    case Call::replace_file:
        return {EINTR, EACCES, EISDIR, EBUSY, EIO, os::error_open_elsewhere};
    case Call::remove_file:
        return {EINTR, EACCES, EIO};
    }
    return {};
}

// A wait for Enter that fails ends as Enter would: the run is over by then, and has told all it had to. A
// copy left by an earlier run that cannot be removed is replaced all the same.
bool changes_nothing(Call call, int error)
{
    return error == EINTR || error == EAGAIN || error == fake::one_byte || call == Call::input_ready ||
           call == Call::wait_for_enter || call == Call::remove_file;
}

// The calls that keep an earlier report, whichever file they are about.
bool keeps(Call call)
{
    return call == Call::read_report || call == Call::create_copy || call == Call::sync_file ||
           call == Call::replace_file;
}

// A wait is made only once a transfer has found its descriptor not ready: the faults that lead to the
// `nth` call of `call` meeting `error`.
std::vector<fake::Fault> faults_for(Call call, std::size_t nth, int error)
{
    if (call == Call::wait_for_input)
        return {{Call::read_input, nth, EAGAIN}, {Call::wait_for_input, 1, error}};
    if (call == Call::wait_for_output)
        return {{Call::write, nth, EAGAIN}, {Call::wait_for_output, 1, error}};
    return {{call, nth, error}};
}

// How many times a run makes the calls that `call`'s faults count.
std::size_t calls_swept(Call call, const std::vector<std::size_t>& counts)
{
    Call counted = call;
    if (call == Call::wait_for_input)
        counted = Call::read_input;
    else if (call == Call::wait_for_output)
        counted = Call::write;
    return counts[static_cast<std::size_t>(counted)];
}

// The input that the first `reads` reads took: a line each when typed, all of it at once from a file
// (every session is shorter than the reader's buffer).
std::string_view delivered_by(std::string_view input, fake::Delivery delivery, std::size_t reads)
{
    if (delivery == fake::Delivery::at_once)
        return reads > 0 ? input : input.substr(0, 0);
    std::size_t end = 0;
    for (std::size_t read = 0; read < reads && end < input.size(); ++read) {
        std::size_t feed = input.find('\n', end);
        end = feed == std::string_view::npos ? input.size() : feed + 1;
    }
    return input.substr(0, end);
}

// The lines of standard error that tell of answers, and the rest of it: the warnings of failures.
std::pair<std::string, std::string> split_notes(const std::string& err)
{
    std::pair<std::string, std::string> split;
    for (std::size_t start = 0; start < err.size();) {
        std::size_t end = err.find('\n', start);
        end = end == std::string::npos ? err.size() : end + 1;
        std::string line = err.substr(start, end - start);
        bool note = line.find(": cannot ") == std::string::npos && line.find(" was removed ") == std::string::npos &&
                    line.find(" kept as ") == std::string::npos;
        (note ? split.first : split.second) += line;
        start = end;
    }
    return split;
}

class Sweep : public testing::TestWithParam<Started> {
protected:
    void SetUp() override
    {
        const Program& program = tested_program();
        std::string session = program.session;
        input_ = file_bytes(session + "/input");
        clean_ = run(input_, GetParam());
        for (Call call : fake::all_calls)
            counts_.push_back(fake::calls(call));
        // The reads of the dialogue itself: from a file, those after them look for answers left unread.
        run(input_, GetParam(), {}, false);
        dialogue_reads_ = fake::calls(Call::read_input);
        // The run without a fault is the case itself, and on Explorer's console its one wait for Enter.
        std::string asked = GetParam().from_explorer ? "\n\nPress Enter to close this window." : "";
        ASSERT_EQ(clean_.out, file_bytes(session + "/stdout") + asked);
        ASSERT_EQ(clean_.report, file_bytes(session + "/" + program.report));
        ASSERT_EQ(clean_.kept, GetParam().earlier ? std::optional(earlier_report()) : std::nullopt);
        ASSERT_EQ(clean_.copy, std::nullopt);
        ASSERT_EQ(counts_[static_cast<std::size_t>(Call::wait_for_enter)], GetParam().from_explorer ? 1u : 0u);
        // The rejected answer is told, typed or from a file.
        ASSERT_NE(split_notes(clean_.err).first, "");
        ASSERT_EQ(split_notes(clean_.err).second, kept_note());
        ASSERT_EQ(clean_.status, 0);
    }

    // What the run with its input ending after `reads` reads gives, without a fault.
    Outcome ended_after(std::size_t reads)
    {
        return run(delivered_by(input_, GetParam().delivery, reads), GetParam());
    }

    // The failure's one warning, besides the same lines telling answers not taken as in `reference`.
    void expect_warning(const Outcome& faulty, const Outcome& reference, const std::string& warning,
                        bool kept = true) const
    {
        auto [notes, rest] = split_notes(faulty.err);
        // The note of the earlier report kept, as in the reference, comes before or after the warning, as
        // the failure came before or after the keeping.
        std::string kept_note = kept ? split_notes(reference.err).second : "";
        std::size_t at = rest.find(kept_note);
        EXPECT_NE(at, std::string::npos) << rest;
        if (at != std::string::npos)
            rest.erase(at, kept_note.size());
        EXPECT_EQ(rest, warning);
        EXPECT_EQ(notes, split_notes(reference.err).first);
        EXPECT_EQ(faulty.status, 1);
    }

    // The note of the earlier report kept, where there is one.
    std::string kept_note() const
    {
        if (!GetParam().earlier)
            return "";
        return std::string(tested_program().name) + ": the earlier " + tested_program().report + " kept as " +
               kept_name() + "\n";
    }

    std::string warning(const char* doing, const char* name, int error) const
    {
        return std::string(tested_program().name) + ": cannot " + doing + " " + name + ": " +
               error_text(error) + "\n";
    }

    std::string input_;
    Outcome clean_;
    std::vector<std::size_t> counts_;
    std::size_t dialogue_reads_ = 0;
};

TEST_P(Sweep, EveryCallFailedInTurn)
{
    const char* report = tested_program().report;
    std::size_t runs = 0;
    for (Call call : fake::all_calls) {
        // One call past the last, too: a fault that is never met must change nothing either.
        for (std::size_t nth = 1; nth <= calls_swept(call, counts_) + 1; ++nth) {
            for (int error : errors_of(call)) {
                const char* what = error == fake::one_byte ? "one byte / not ready" : error_text(error);
                SCOPED_TRACE(testing::Message() << fake::name_of(call) << " call " << nth << ": " << what);
                Outcome faulty = run(input_, GetParam(), faults_for(call, nth, error));
                ++runs;
                // Whatever fails, the wait for Enter is made as in the clean run, and a failed one is not
                // made again: a console that fails once would fail every time.
                EXPECT_EQ(fake::calls(Call::wait_for_enter),
                          counts_[static_cast<std::size_t>(Call::wait_for_enter)]);
                // A copy for NAME.bak is never left behind.
                EXPECT_EQ(faulty.copy, std::nullopt);
                bool about_copy = faulty.fault_met && fake::name_of(*faulty.fault_met) == kept_name() + ".tmp";
                if (!faulty.fault_met || changes_nothing(call, error)) {
                    EXPECT_EQ(faulty.out, clean_.out);
                    EXPECT_EQ(faulty.report, clean_.report);
                    EXPECT_EQ(faulty.kept, clean_.kept);
                    EXPECT_EQ(faulty.err, clean_.err);
                    EXPECT_EQ(faulty.status, 0);
                } else if (keeps(call) || about_copy) {
                    // The earlier report cannot be kept: it is left whole (a report just created, empty),
                    // and the run writes no report.
                    EXPECT_EQ(faulty.out, clean_.out);
                    EXPECT_EQ(faulty.report, GetParam().earlier ? earlier_report() : "");
                    EXPECT_EQ(faulty.kept, std::nullopt);
                    expect_warning(faulty, clean_,
                                   std::string(tested_program().name) + ": cannot keep the earlier " + report +
                                       " as " + kept_name() + ": " + error_text(error) + "\n",
                                   false);
                } else if ((call == Call::read_input || call == Call::wait_for_input) && nth > dialogue_reads_) {
                    // Met only where the answers left unread are looked for, once the dialogue has ended:
                    // nothing is told of it, and nothing changes.
                    EXPECT_EQ(faulty.out, clean_.out);
                    EXPECT_EQ(faulty.report, clean_.report);
                    EXPECT_EQ(faulty.err, clean_.err);
                    EXPECT_EQ(faulty.status, 0);
                } else if (call == Call::read_input || call == Call::wait_for_input) {
                    // The input ends there, exactly as at the end of input, but not silently.
                    Outcome ended = ended_after(nth - 1);
                    EXPECT_EQ(faulty.out, ended.out);
                    EXPECT_EQ(faulty.report, ended.report);
                    expect_warning(faulty, ended, warning("read", "standard input", error));
                    // Taken out of the screen, the warning leaves the ended run's screen: nothing else moved.
                    std::string screen = faulty.screen;
                    std::size_t at = screen.find(warning("read", "standard input", error));
                    ASSERT_NE(at, std::string::npos);
                    EXPECT_EQ(screen.erase(at, warning("read", "standard input", error).size()), ended.screen);
                } else if (*faulty.fault_met == os::standard_error) {
                    // Standard error itself failing leaves nothing to tell, and changes nothing else: only
                    // a note written before it is there.
                    EXPECT_EQ(faulty.out, clean_.out);
                    EXPECT_EQ(faulty.report, clean_.report);
                    EXPECT_EQ(faulty.kept, clean_.kept);
                    if (faulty.err != kept_note()) {
                        EXPECT_EQ(faulty.err, "");
                    }
                    EXPECT_EQ(faulty.status, 0);
                } else if (*faulty.fault_met == os::standard_output) {
                    EXPECT_EQ(faulty.report, clean_.report);
                    expect_warning(faulty, clean_, warning("write", "standard output", error));
                    // What reached standard output before the failure is the dialogue's beginning.
                    EXPECT_EQ(clean_.out.compare(0, faulty.out.size(), faulty.out), 0);
                } else if (call == Call::open_report && nth == 1) {
                    // Looked at as the run starts, the report is made after all with the first row: told
                    // then, it holds every row, and the status is 0.
                    EXPECT_EQ(faulty.out, clean_.out);
                    EXPECT_EQ(faulty.report, clean_.report);
                    EXPECT_EQ(faulty.kept, clean_.kept);
                    auto [notes, rest] = split_notes(faulty.err);
                    EXPECT_EQ(rest, warning("create", report, error) + kept_note());
                    const std::string made = std::string(tested_program().name) + ": " + report +
                                             " created after all; it holds every row of this run\n";
                    std::size_t at = notes.find(made);
                    ASSERT_NE(at, std::string::npos);
                    EXPECT_EQ(notes.erase(at, made.size()), split_notes(clean_.err).first);
                    EXPECT_EQ(faulty.status, 0);
                } else {
                    EXPECT_EQ(faulty.out, clean_.out);
                    bool making = call == Call::open_report || call == Call::empty_report;
                    expect_warning(faulty, clean_, warning(making ? "create" : "write", report, error));
                    // The earlier report is kept before it is emptied: where it cannot be, it stays.
                    if (making)
                        EXPECT_EQ(faulty.report, GetParam().earlier ? std::optional(earlier_report()) : std::nullopt);
                    else if (call == Call::close_report)
                        EXPECT_EQ(faulty.report, clean_.report);  // all was written before the close
                    else
                        EXPECT_EQ(clean_.report->compare(0, faulty.report->size(), *faulty.report), 0);
                }
                if (testing::Test::HasFailure())
                    return;
            }
        }
    }
    RecordProperty("runs", static_cast<int>(runs));
}

// How a start is named where a test's parameter is shown.
void PrintTo(const Started& started, std::ostream* out)
{
    *out << (started.delivery == fake::Delivery::at_once ? "all at once" : "a line at a time")
         << (started.from_explorer ? ", on the console of a program started from Explorer" : "")
         << (started.earlier ? ", with an earlier report" : "");
}

INSTANTIATE_TEST_SUITE_P(Delivered, Sweep,
                         testing::Values(Started{fake::Delivery::line_at_a_time, false},
                                         Started{fake::Delivery::at_once, false},
                                         Started{fake::Delivery::line_at_a_time, true},
                                         Started{fake::Delivery::at_once, false, true}),
                         [](const testing::TestParamInfo<Started>& info) {
                             if (info.param.earlier)
                                 return "WithAnEarlierReport";
                             if (info.param.from_explorer)
                                 return "OnExplorersConsole";
                             return info.param.delivery == fake::Delivery::at_once ? "AllAtOnce" : "LineAtATime";
                         });

// A student's row is written out before any byte of the student's result reaches the console, wherever
// the console's blocks end (a kill once lost the row of a student whose average was on the screen, when a
// block ended inside the result): at every write of standard output, the report holds a row for each
// result begun. Run on the longest session, whose many blocks end at many places.
TEST(RowBeforeResult, AtEveryWriteOfTheConsole)
{
    const std::string session = tested_program().long_session;
    if (!std::ifstream(session + "/input-students"))
        GTEST_SKIP() << "the program shows its results only once every row is written: the listing";
    std::string input;
    for (int i = 0; i < 2500; ++i)
        input += file_bytes(session + "/input-students");
    input += file_bytes(session + "/input-end");
    const std::string_view result = "\nThe average grade for ";
    fake::start(input, fake::Delivery::at_once);
    fake::watch_file(tested_program().report);
    ASSERT_EQ(run_program(), 0);
    const std::string& out = fake::written(os::standard_output);
    std::size_t inside = 0;  // the writes that ended inside a result's text
    for (const auto& [written, report] : fake::watched_at_writes()) {
        std::string_view shown(out.data(), written);
        std::size_t begun = occurrences(shown, result);
        std::size_t last = shown.rfind(result);
        if (last != std::string_view::npos && shown.find("\nEnter", last) == std::string_view::npos)
            ++inside;  // the result shown in part, the next question not yet
        for (std::size_t part = 1; part < result.size(); ++part)
            begun += shown.ends_with(result.substr(0, part));
        std::size_t rows = report ? occurrences(*report, "\r\n") - 2 : 0;
        EXPECT_GE(rows, begun) << "at the write that ends at byte " << written;
    }
    EXPECT_GT(inside, 0u) << "no block ended inside a result";
}

}  // namespace

namespace {

struct Left {
    std::optional<std::string> report;
    std::optional<std::string> kept;
    std::optional<std::string> copy;
};

Left files_left()
{
    return {fake::file(tested_program().report), fake::file(kept_name()), fake::file(kept_name() + ".tmp")};
}

// The session's own run, typed a line at a time, with `earlier` in place of its report, killed at the `nth` call of `call` (none:
// not killed); returns the files it left.
Left killed_run(const std::string& input, const std::string& earlier, std::optional<Call> call = std::nullopt,
                std::size_t nth = 0)
{
    fake::start(input, fake::Delivery::line_at_a_time);
    fake::set_terminal(os::standard_input, true);
    fake::put_file(tested_program().report, earlier);
    if (call)
        fake::inject({*call, nth, fake::killed});
    run_program();
    return files_left();
}

// Killed at any call (SIGKILL, a power cut), a run leaves the earlier report whole on disk: in the report
// until NAME.bak holds all of it, then in NAME.bak while the report holds the beginning of this run's. An
// earlier report shorter than this run's, and one longer, whose tail must not survive in the report. The
// copy a kill leaves is removed by the next run, even one that finishes nobody.
TEST(KilledAtAnyCall, LeavesTheEarlierReportWhole)
{
    const std::string input = file_bytes(tested_program().session + std::string("/input"));
    const std::string session_report = file_bytes(tested_program().session + std::string("/") + tested_program().report);
    for (const std::string& earlier : {std::string("\r\nshort"), earlier_report()}) {
        SCOPED_TRACE(earlier.size() < session_report.size() ? "a shorter earlier report" : "a longer earlier report");
        Left clean = killed_run(input, earlier);
        ASSERT_EQ(clean.report, session_report);
        ASSERT_EQ(clean.kept, earlier);
        ASSERT_EQ(clean.copy, std::nullopt);
        std::vector<std::size_t> counts;
        for (Call call : fake::all_calls)
            counts.push_back(fake::calls(call));
        std::size_t kills = 0;
        for (Call call : fake::all_calls) {
            for (std::size_t nth = 1; nth <= counts[static_cast<std::size_t>(call)]; ++nth) {
                SCOPED_TRACE(testing::Message() << "killed at " << fake::name_of(call) << " call " << nth);
                Left left = killed_run(input, earlier, call, nth);
                ASSERT_TRUE(fake::was_killed());
                ++kills;
                ASSERT_TRUE(left.report);
                if (left.report != earlier) {
                    EXPECT_EQ(left.kept, earlier);
                    EXPECT_EQ(session_report.compare(0, left.report->size(), *left.report), 0) << *left.report;
                    // Emptied, the report is given its header and first row before anything else is done:
                    // only a kill at that very write finds it empty.
                    if (left.report == "") {
                        EXPECT_EQ(call, Call::write);
                        EXPECT_EQ(fake::name_of(*fake::fault_met()), tested_program().report);
                    }
                } else {
                    EXPECT_TRUE(left.kept == std::nullopt || left.kept == earlier);
                }
                // The next run, which finishes nobody, removes the copy left and changes nothing else.
                fake::start("", fake::Delivery::at_once);
                fake::put_file(tested_program().report, *left.report);
                if (left.kept)
                    fake::put_file(kept_name(), *left.kept);
                if (left.copy)
                    fake::put_file(kept_name() + ".tmp", *left.copy);
                run_program();
                Left next = files_left();
                EXPECT_EQ(next.report, left.report);
                EXPECT_EQ(next.kept, left.kept);
                EXPECT_EQ(next.copy, std::nullopt);
                if (testing::Test::HasFailure())
                    return;
            }
        }
        EXPECT_GT(kills, 10u);
    }
}

}  // namespace
