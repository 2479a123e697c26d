#pragma once

// The three outputs of a program, the console on standard output, standard error and the report open, and
// the one order in which what they hold leaves. Every write-out of them is made here, and the failures that
// the write-outs meet are warned of here, after them.

#include "stream.h"
#include "system.h"

// The console output, on standard output.
extern Output console;

// Standard error, which only the warnings and notes write (standard_error.h). Where it fills up, it is
// written out alone, so that the console's blocks stay whole.
extern Output error_output;

// Starts the outputs afresh: nothing held, nothing failed.
void start_outputs();

// Writes out what the outputs hold, in their order: the report's finished rows, the console's text, the
// notes held for it; then warns of the failures met.
void flush_output();

// Ends the program at the stop signal that has come (os::stop_signal()): the finished rows held for the
// report made are written out and the report is closed, and unbound, so that nothing on the way out
// (~Report) writes or closes it again; nothing else is written, neither the console's text nor a note;
// then the program ends by that signal.
[[noreturn]] void stop_program();

// Returns whether the report's stream is bound to a report.
bool is_report_bound() noexcept;

// Binds the report's stream to the report `file` (-1 for one that could not be made) called `name`, and
// returns it. One report at a time is bound: its rows are held in one buffer, made with the program as the
// console's is, so that nothing is allocated while the program runs, where an allocation could fail.
Output& bind_report(os::File file, const char* name) noexcept;

// Writes out the report's rows alone, as when its buffer is full; a failure met is warned of as
// flush_output warns.
void write_out_report();

// Unbinds the report's stream, written out already, from its report; another can then be bound.
void unbind_report() noexcept;
