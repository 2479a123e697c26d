#pragma once

// The console input of the unit tests: a fixed sequence of bytes on the fake system's standard input.

#include <string>
#include <string_view>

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
        return console_input.read_word(field, sizeof field) == Read::ended ? "(end)" : field;
    }
};
