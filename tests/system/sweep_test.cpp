// Every call that a complete session makes of the system, failed in turn with each error that call can
// meet: the program must carry on as a user would want, warn once about what failed, and end with the
// status that says so. Run on the program's session of several students with a rejected answer in it,
// typed a line at a time as on a terminal, and also there all at once as from a file.

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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
    std::optional<std::string> report;
    int status;
    std::optional<os::File> fault_met;
};

Outcome run(std::string_view input, fake::Delivery delivery, const std::vector<fake::Fault>& faults = {})
{
    fake::start(input, delivery);
    for (const fake::Fault& fault : faults)
        fake::inject(fault);
    int status = run_program();
    return {fake::written(os::standard_output), fake::written(os::standard_error),
            fake::file(tested_program().report), status, fake::fault_met()};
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
    case Call::create_report:
        return {EINTR, EACCES, EISDIR, ENOSPC, EIO};
    case Call::close_report:
        return {EINTR, EIO, ENOSPC};
    }
    return {};
}

bool changes_nothing(Call call, int error)
{
    return error == EINTR || error == EAGAIN || error == fake::one_byte || call == Call::input_ready;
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
    Call counted = call == Call::wait_for_input ? Call::read_input : call == Call::wait_for_output ? Call::write : call;
    return counts[static_cast<std::size_t>(counted)];
}

// The input up to the end of the line that the `reads`-th read took, typed a line at a time.
std::string_view typed_before(std::string_view input, std::size_t reads)
{
    std::size_t end = 0;
    for (std::size_t read = 0; read < reads && end < input.size(); ++read) {
        std::size_t feed = input.find('\n', end);
        end = feed == std::string_view::npos ? input.size() : feed + 1;
    }
    return input.substr(0, end);
}

class Sweep : public testing::TestWithParam<fake::Delivery> {
protected:
    void SetUp() override
    {
        const Program& program = tested_program();
        std::string session = program.session;
        input_ = file_bytes(session + "/input");
        clean_ = run(input_, GetParam());
        for (Call call : fake::all_calls)
            counts_.push_back(fake::calls(call));
        // The run without a fault is the case itself.
        ASSERT_EQ(clean_.out, file_bytes(session + "/stdout"));
        ASSERT_EQ(clean_.report, file_bytes(session + "/" + program.report));
        ASSERT_EQ(clean_.err, "");
        ASSERT_EQ(clean_.status, 0);
    }

    // What the run with its input ending after `reads` reads gives, without a fault.
    Outcome ended_after(std::size_t reads) { return run(typed_before(input_, reads), fake::Delivery::line_at_a_time); }

    std::string warning(const char* doing, const char* name, int error) const
    {
        return std::string(tested_program().name) + ": cannot " + doing + " " + name + ": " + os::error_text(error) +
               "\n";
    }

    std::string input_;
    Outcome clean_;
    std::vector<std::size_t> counts_;
};

TEST_P(Sweep, EveryCallFailedInTurn)
{
    const char* report = tested_program().report;
    std::size_t runs = 0;
    for (Call call : fake::all_calls) {
        // One call past the last, too: a fault that is never met must change nothing either.
        for (std::size_t nth = 1; nth <= calls_swept(call, counts_) + 1; ++nth) {
            for (int error : errors_of(call)) {
                SCOPED_TRACE(testing::Message() << fake::name_of(call) << " call " << nth << ": "
                                                << (error == fake::one_byte ? "one byte / not ready" : os::error_text(error)));
                Outcome faulty = run(input_, GetParam(), faults_for(call, nth, error));
                ++runs;
                if (!faulty.fault_met || changes_nothing(call, error)) {
                    EXPECT_EQ(faulty.out, clean_.out);
                    EXPECT_EQ(faulty.report, clean_.report);
                    EXPECT_EQ(faulty.err, "");
                    EXPECT_EQ(faulty.status, 0);
                } else if (call == Call::read_input || call == Call::wait_for_input) {
                    // The input ends there, exactly as at the end of input, but not silently.
                    Outcome ended = GetParam() == fake::Delivery::line_at_a_time ? ended_after(nth - 1) : run("", GetParam());
                    EXPECT_EQ(faulty.out, ended.out);
                    EXPECT_EQ(faulty.report, ended.report);
                    EXPECT_EQ(faulty.err, warning("read", "standard input", error));
                    EXPECT_EQ(faulty.status, 1);
                } else if (*faulty.fault_met == os::standard_output) {
                    EXPECT_EQ(faulty.report, clean_.report);
                    EXPECT_EQ(faulty.err, warning("write", "standard output", error));
                    EXPECT_EQ(faulty.status, 1);
                    // What reached standard output before the failure is the dialogue's beginning.
                    EXPECT_EQ(clean_.out.compare(0, faulty.out.size(), faulty.out), 0);
                } else {
                    EXPECT_EQ(faulty.out, clean_.out);
                    EXPECT_EQ(faulty.err, warning(call == Call::create_report ? "create" : "write", report, error));
                    EXPECT_EQ(faulty.status, 1);
                    if (call == Call::create_report)
                        EXPECT_EQ(faulty.report, std::nullopt);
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

INSTANTIATE_TEST_SUITE_P(Delivered, Sweep, testing::Values(fake::Delivery::line_at_a_time, fake::Delivery::at_once),
                         [](const testing::TestParamInfo<fake::Delivery>& info) {
                             return info.param == fake::Delivery::at_once ? "AllAtOnce" : "LineAtATime";
                         });

}  // namespace
