#include "dialogue.h"

#include "system.h"

Input console_input;

void start_console(const char* name)
{
    os::start_up();
    start_output(name);
    console_input.start();
}
