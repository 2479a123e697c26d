// An Input used on its own, without the dialogue's hooks, and a word read into no room at all: the reader
// makes no call it was not given and stores nothing it has no room for.

#include "input.h"

#include <cerrno>
#include <gtest/gtest.h>

#include "fake_system.h"

namespace {

TEST(BareInput, ReadsTypedLinesAndWaitsWithNoHooks)
{
    fake::start("12\n34\n", fake::Delivery::line_at_a_time);
    fake::set_terminal(os::standard_input, true);
    // Nothing has arrived at the second read: it is waited on, with no hook to call first.
    fake::inject({fake::Call::read_input, 2, EAGAIN});
    Input input;
    input.start();
    integer first = 0, second = 0;
    EXPECT_EQ(input.read(first), Read::answered);
    EXPECT_EQ(input.read(second), Read::answered);
    EXPECT_EQ(first, 12);
    EXPECT_EQ(second, 34);
    EXPECT_EQ(fake::calls(fake::Call::wait_for_input), 1u);
}

TEST(BareInput, AWordReadIntoNoRoomIsTakenAndNothingStored)
{
    fake::start("Smith next");
    Input input;
    input.start();
    char field[2] = {'x', 'y'};
    EXPECT_EQ(input.read(field, 0), Read::answered);
    EXPECT_EQ(field[0], 'x');
    EXPECT_EQ(field[1], 'y');
    EXPECT_EQ(input.read(field, sizeof field), Read::answered);
    EXPECT_STREQ(field, "n");
}

}  // namespace
