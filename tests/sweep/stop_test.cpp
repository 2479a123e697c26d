// A stop signal (SIGINT, SIGTERM, SIGHUP; on Windows Ctrl-C, Ctrl-Break, the console window closed) at
// every call that a run makes of the system, in turn: the program ends by the stop, having written out the
// rows of the students (or records) it finished and closed the report, and writes nothing more to standard
// output or error once the stop has come. An earlier report is whole in the report, or in NAME.bak where the
// program keeps one. Run on the program's session typed a line at a time on a terminal, there all at once
// from a file, and typed on the console of a program started from Explorer; and on its longest session at
// every write, the report's among them.

#include <cerrno>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "fake_system.h"
#include "programs.h"

namespace {

using fake::Call;

// The stops the tests send: the program tells none from another, whatever the platform calls them.
constexpr int stops[] = {SIGINT, SIGTERM,
#ifdef SIGHUP
                         SIGHUP
#else
                         SIGBREAK
#endif
};

// What an earlier run left in the report.
constexpr std::string_view earlier_report = "\r\nan earlier report\r\nwith its rows";

std::string file_bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string backup_name()
{
    return std::string(tested_program().report) + ".bak";
}

struct Outcome {
    std::string out;
    std::string err;
    std::optional<std::string> report;
    std::optional<std::string> backup;
    int status;
    std::optional<fake::StopMet> stop_met;
    std::size_t closes;
    std::size_t reads;  // and waits for input
};

// How the session is given: its delivery, and whether on the console of a program started from Explorer.
struct Started {
    fake::Delivery delivery;
    bool from_explorer;
};

Outcome run(std::string_view input, Started started, const std::vector<fake::StopAt>& stops_at = {},
            const std::vector<fake::Fault>& faults = {})
{
    fake::start(input, started.delivery);
    fake::set_terminal(os::standard_input, started.delivery == fake::Delivery::line_at_a_time);
    fake::set_terminal(os::standard_output, started.from_explorer);
    fake::set_started_from_explorer(started.from_explorer);
    fake::put_file(tested_program().report, earlier_report);
    for (const fake::StopAt& stop : stops_at)
        fake::inject_stop(stop);
    for (const fake::Fault& fault : faults)
        fake::inject(fault);
    int status = run_program();
    return {fake::written(os::standard_output),
            fake::written(os::standard_error),
            fake::file(tested_program().report),
            fake::file(backup_name()),
            status,
            fake::stop_met(),
            fake::calls(Call::close_report),
            fake::calls(Call::read_input) + fake::calls(Call::wait_for_input)};
}

// How many rows follow the report's two header lines.
std::size_t rows_of(const std::string& report)
{
    std::size_t line_breaks = occurrences(report, "\r\n");
    return line_breaks > 2 ? line_breaks - 2 : 0;
}

// Checks a run stopped by `stop` against the whole run `whole` of the same input without a stop.
void expect_stopped(const Outcome& stopped, const Outcome& whole, int stop, bool keeps_earlier)
{
    ASSERT_TRUE(stopped.stop_met);
    EXPECT_EQ(stopped.status, -stop);
    // Nothing more once the stop has come: no closing lines, no note, no warning, no answer waited for.
    EXPECT_EQ(stopped.out.size(), stopped.stop_met->output_written);
    EXPECT_EQ(stopped.err.size(), stopped.stop_met->error_written);
    EXPECT_EQ(stopped.reads, stopped.stop_met->reads_made);
    EXPECT_EQ(whole.out.compare(0, stopped.out.size(), stopped.out), 0);
    EXPECT_EQ(whole.err.compare(0, stopped.err.size(), stopped.err), 0);
    ASSERT_TRUE(stopped.report);
    ASSERT_TRUE(whole.report);
    std::size_t shown = tested_program().results_shown(stopped.out);
    // A copy under way is given up, its file removed, wherever the stop came.
    EXPECT_FALSE(fake::file(std::string(tested_program().report) + ".bak.tmp"));
    if (*stopped.report == earlier_report) {
        // Not made yet: no result is shown before its row is made; NAME.bak, where the stop came once it was
        // put in place, holds the earlier report whole.
        EXPECT_EQ(shown, 0u);
        if (stopped.backup) {
            EXPECT_EQ(*stopped.backup, std::string(earlier_report));
        }
        return;
    }
    // A beginning of the whole run's report, its header and whole rows, a row for each result shown.
    const std::string& all = *whole.report;
    const std::string& kept = *stopped.report;
    EXPECT_EQ(all.compare(0, kept.size(), kept), 0) << kept;
    EXPECT_TRUE(kept.size() == all.size() || all.compare(kept.size(), 2, "\r\n") == 0) << "a row cut short: " << kept;
    EXPECT_GE(rows_of(kept), 1u);
    EXPECT_GE(rows_of(kept), shown);
    EXPECT_GE(stopped.closes, 1u);
    if (keeps_earlier) {
        EXPECT_EQ(stopped.backup, std::string(earlier_report));
    }
}

class StopSweep : public testing::TestWithParam<Started> {
protected:
    void SetUp() override
    {
        input_ = file_bytes(std::string(tested_program().session) + "/input");
        whole_ = run(input_, GetParam());
        for (Call call : fake::all_calls)
            counts_.push_back(fake::calls(call));
        ASSERT_EQ(whole_.status, 0);
        ASSERT_EQ(whole_.report, file_bytes(std::string(tested_program().session) + "/" + tested_program().report));
        keeps_earlier_ = whole_.backup == std::string(earlier_report);
    }

    std::string input_;
    Outcome whole_;
    std::vector<std::size_t> counts_;
    bool keeps_earlier_ = false;
};

TEST_P(StopSweep, AtEveryCall)
{
    std::size_t stopped_runs = 0;
    for (Call call : fake::all_calls) {
        // One call past the last, too: a stop that never comes changes nothing.
        for (std::size_t nth = 1; nth <= counts_[static_cast<std::size_t>(call)] + 1; ++nth) {
            for (int stop : stops) {
                SCOPED_TRACE(testing::Message() << "stop " << stop << " at " << fake::name_of(call) << " call " << nth);
                Outcome stopped = run(input_, GetParam(), {{call, nth, stop}});
                if (!stopped.stop_met) {
                    EXPECT_EQ(stopped.out, whole_.out);
                    EXPECT_EQ(stopped.err, whole_.err);
                    EXPECT_EQ(stopped.report, whole_.report);
                    EXPECT_EQ(stopped.status, 0);
                } else {
                    ++stopped_runs;
                    expect_stopped(stopped, whole_, stop, keeps_earlier_);
                }
                if (testing::Test::HasFailure())
                    return;
            }
        }
    }
    EXPECT_GT(stopped_runs, 0u);
}

// A stop that comes while a failure is told (the report's close failing, told as the run ends) ends the
// program from where it is told, the report's close among them, as anywhere else.
TEST_P(StopSweep, WhileAFailureIsTold)
{
    const std::vector<fake::Fault> close_fails = {{Call::close_report, 1, EIO}};
    Outcome failed = run(input_, GetParam(), {}, close_fails);
    ASSERT_EQ(failed.status, 1);
    std::size_t writes = fake::calls(Call::write);
    std::size_t told_at = 0;  // the writes of standard error after the close: the warning's, stopped
    for (std::size_t nth = 1; nth <= writes; ++nth) {
        SCOPED_TRACE(testing::Message() << "stop at write call " << nth);
        Outcome stopped = run(input_, GetParam(), {{Call::write, nth, SIGTERM}}, close_fails);
        ASSERT_TRUE(stopped.stop_met);
        if (stopped.stop_met->file == os::standard_error && stopped.closes > 0)
            ++told_at;
        EXPECT_EQ(stopped.status, -SIGTERM);
        EXPECT_EQ(stopped.out.size(), stopped.stop_met->output_written);
        EXPECT_EQ(stopped.err.size(), stopped.stop_met->error_written);
        if (testing::Test::HasFailure())
            return;
    }
    EXPECT_GT(told_at, 0u) << "no write of the warning was stopped";
}

// How a start is named where a test's parameter is shown.
void PrintTo(const Started& started, std::ostream* out)
{
    *out << (started.delivery == fake::Delivery::at_once ? "all at once" : "a line at a time")
         << (started.from_explorer ? ", on the console of a program started from Explorer" : "");
}

INSTANTIATE_TEST_SUITE_P(Delivered, StopSweep,
                         testing::Values(Started{fake::Delivery::line_at_a_time, false},
                                         Started{fake::Delivery::at_once, false},
                                         Started{fake::Delivery::line_at_a_time, true}),
                         [](const testing::TestParamInfo<Started>& info) {
                             if (info.param.from_explorer)
                                 return "OnExplorersConsole";
                             return info.param.delivery == fake::Delivery::at_once ? "AllAtOnce" : "LineAtATime";
                         });

// The longest session, from a file, stopped at each of its writes and reads in turn: the report's writes
// go on to their end, the console's are given up, and a read, which comes with rows held that no console
// block has taken out yet, is given up once those are written. Its blocks end at many places.
TEST(StopInTheLongestSession, AtEachWriteAndRead)
{
    const std::string session = tested_program().long_session;
    std::string input;
    // The answers of a few students, and their rows, where the session repeats them.
    std::size_t students_size = 0;
    std::size_t students = 0;
    if (std::ifstream(session + "/input-students")) {
        students_size = file_bytes(session + "/input-students").size();
        students = occurrences(file_bytes(session + "/report-rows"), "\r\n");
        for (int i = 0; i < 2500; ++i)
            input += file_bytes(session + "/input-students");
        input += file_bytes(session + "/input-end");
    } else {
        input = file_bytes(session + "/input");
    }
    const Started from_file{fake::Delivery::at_once, false};
    Outcome whole = run(input, from_file);
    ASSERT_EQ(whole.status, 0);
    bool keeps_earlier = whole.backup == std::string(earlier_report);
    const std::pair<Call, std::size_t> swept[] = {{Call::write, fake::calls(Call::write)},
                                                  {Call::read_input, fake::calls(Call::read_input)}};
    std::size_t report_writes = 0;
    for (auto [call, calls] : swept) {
        for (std::size_t nth = 1; nth <= calls; ++nth) {
            int stop = stops[nth % std::size(stops)];
            SCOPED_TRACE(testing::Message() << "stop " << stop << " at " << fake::name_of(call) << " call " << nth);
            Outcome stopped = run(input, from_file, {{call, nth, stop}});
            expect_stopped(stopped, whole, stop, keeps_earlier);
            // Stopped as it reads on, the program has finished every student whose answers had all come,
            // and each has a row.
            if (call == Call::read_input && students_size != 0) {
                EXPECT_GE(rows_of(*stopped.report), stopped.stop_met->input_taken / students_size * students);
            }
            if (stopped.stop_met->file.standard_stream() < 0)
                ++report_writes;
            if (testing::Test::HasFailure())
                return;
        }
    }
    EXPECT_GT(report_writes, 0u) << "no write of the report was stopped";
}

}  // namespace
