#pragma once

// The fixture of the tests of the outputs, defined once, as GoogleTest requires of a suite whose tests lie
// in several files (the outputs', the stream's and the report's).

#include <gtest/gtest.h>

#include "console.h"
#include "fake_system.h"

// Each test starts a fresh console on the fake system, for a program called "tester".
class OutputTest : public testing::Test {
protected:
    void SetUp() override
    {
        fake::start("");
        start_console("tester");
    }
};
