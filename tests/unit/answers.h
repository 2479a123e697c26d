#pragma once

// The console input of the unit tests: a fixed sequence of bytes on the fake system's standard input.

#include <memory>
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
        input_ = std::make_unique<Input>();
    }
    Input& input() { return *input_; }

    // The word the next read takes, or "(end)" when the input has ended.
    std::string next_word()
    {
        char field[64] = "";
        return input_->read_word(field, sizeof field) == Read::ended ? "(end)" : field;
    }

private:
    // On the heap: the reader holds a large buffer.
    std::unique_ptr<Input> input_;
};
