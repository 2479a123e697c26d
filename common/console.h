#pragma once

#include "input.h"
#include "outputs.h"

// The console input, on standard input.
extern Input console_input;

// Starts the console of the program called `name`: warnings name it; a standard output that has been
// closed, or a pipe whose reader has gone, counts as one that cannot be written instead of ending the
// program; a standard stream the program was started without is held open on nothing.
void start_console(const char* name);

// Writes out what the outputs hold and returns the program's exit status: 1 if any output could not be
// written or the input could not be read, else 0.
int finish_console();
