#pragma once

// The console input of the unit tests: a fixed sequence of bytes on the fake system's standard input.

#include <algorithm>  // std::min
#include <gtest/gtest.h>
#include <string>
#include <string_view>

#include "buffer_size.h"
#include "dialogue.h"
#include "fake_system.h"
#include "input.h"

class Answers {
public:
    explicit Answers(std::string_view bytes, fake::Delivery delivery = fake::Delivery::at_once)
    {
        fake::start(bytes, delivery);
        start_console("tester");
    }
    // The console input, started afresh by start_console, with the dialogue's hooks.
    Input& input() { return console_input; }

    // The word the next read takes, or "(end)" when the input has ended.
    std::string next_word()
    {
        char field[64] = "";
        return console_input.read(field, sizeof field) == Read::ended ? "(end)" : field;
    }
};

// The reader's buffer: an answer placed across its end is read in two loads.
inline constexpr std::size_t reader_buffer_size = buffer_size;

// Calls `check(input)` with `answer` on its own, and then after as many bytes `blank` as put the first
// refill of the reader's buffer after each of the answer's bytes in turn: from the answer wholly in the
// second load to the answer wholly in the first (or filling it). Of an answer longer than 130 bytes, its
// first and last 65 cuts are made and every 61st between them.
template <typename Check>
void at_every_refill(std::string_view answer, char blank, Check check)
{
    check(std::string(answer));
    constexpr std::size_t every_cut = 130;
    const std::size_t last = std::min(answer.size(), reader_buffer_size);
    for (std::size_t before = 0; before <= last; ++before) {
        if (last > every_cut && before > every_cut / 2 && before < last - every_cut / 2 &&
            before % 61 != 0)
            continue;
        SCOPED_TRACE(testing::Message() << "cut by a refill after " << before << " bytes");
        check(std::string(reader_buffer_size - before, blank) + std::string(answer));
    }
}

