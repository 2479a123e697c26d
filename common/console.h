#pragma once

#include "stream.h"

// The console output, on standard output. Before any of it goes out, which may wait on a slow
// reader, the reports' finished rows are written out, so that a program stopped there has kept them.
extern Output console;

// Writes out every open report and the console; called before the program waits for input.
void flush_pending_output();

// Writes out the console and returns the program's exit status: 1 if any output could not be written or
// the input could not be read, else 0.
int finish_console();
