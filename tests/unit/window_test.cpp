#include "window.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

#include "banner.h"
#include "dialogue.h"
#include "fake_system.h"

namespace {

// How a program was started, and whether it must then ask for Enter and wait for it.
struct StartCase {
    bool from_explorer;
    bool input_terminal;
    bool output_terminal;
    bool waits;
};

void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << (c.from_explorer ? "from Explorer" : "not from Explorer") << ", input "
         << (c.input_terminal ? "a console" : "no console") << ", output "
         << (c.output_terminal ? "a console" : "no console");
}

// Only a console of the program's own, which Explorer opened for it, closes when the program ends.
const StartCase start_cases[] = {
    {true, true, true, true},
    {true, true, false, false},  // output to a file or a pipe
    {true, false, true, false},  // answers from a file or a pipe
    {true, false, false, false},
    {false, true, true, false},  // cmd, PowerShell, wine's launcher: their console stays
    {false, true, false, false},
    {false, false, true, false},
    {false, false, false, false},
};

class HoldWindowOpen : public testing::TestWithParam<StartCase> {};

TEST_P(HoldWindowOpen, AsksForEnterAfterTheClosingLinesAndWaitsOnlyOnExplorersConsole)
{
    const StartCase& c = GetParam();
    fake::start("");
    fake::set_started_from_explorer(c.from_explorer);
    fake::set_terminal(os::standard_input, c.input_terminal);
    fake::set_terminal(os::standard_output, c.output_terminal);
    start_console("tester");
    write_closing(ketralis_banner);

    int status = finish_console();

    const std::string closing = "\n\n\nThank you for using Varnethil 1.1 by \nOmbrevel";
    const std::string asked = "\n\nPress Enter to close this window.";
    EXPECT_EQ(fake::written(os::standard_output), c.waits ? closing + asked : closing);
    EXPECT_EQ(fake::written(os::standard_error), "");
    EXPECT_EQ(fake::calls(fake::Call::wait_for_enter), c.waits ? 1u : 0u);
    // The question is on the screen, whole, before the wait begins.
    if (c.waits) {
        EXPECT_EQ(fake::screen_at_wait_for_enter(), closing + asked);
    }
    EXPECT_EQ(status, 0);
}

INSTANTIATE_TEST_SUITE_P(Started, HoldWindowOpen, testing::ValuesIn(start_cases));

}  // namespace
