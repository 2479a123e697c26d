#pragma once

// The three outputs of a program, the console on standard output, standard error and the report open, and
// the one order in which what they hold leaves. Every write-out of them is made here, and the failures that
// the write-outs meet are told here, after them.

#include <string_view>

#include "stream.h"
#include "system.h"

// The console output, on standard output.
extern Output console;

// Starts the outputs of the program called `name` afresh: nothing held, nothing failed, no note told yet.
void start_outputs(const char* name);

// The program's name, with which every line on standard error begins.
std::string_view program_name() noexcept;

// Tells whether a write-out of the console or the report has failed (each is told as it is met).
bool write_failed() noexcept;

// Writes out what the outputs hold, in their order: the report's finished rows, the console's text, the
// notes held for it; then tells the failures met, each as a warning's line.
void flush_output();

// Begins a warning's line on standard error and returns standard error, to write the line to; end_warning
// sends it. What the outputs hold goes out first (flush_output), so that the warning follows it; where
// standard output and standard error are both terminals and the console's line is unended, a line feed
// first, so that the warning starts on a line of its own.
Output& begin_warning();
void end_warning();

// Begins a line about an answer, a note, and returns standard error to write it to; end_note ends it. Where
// standard error is a file of its own, no order between it and the console shows: the note is held, to go
// out with the console's next block, so that many notes cost few writes (the console's text before the
// first note is written out first, so that a console that cannot be written is told ahead of every note).
// Elsewhere a note is a warning.
Output& begin_note();
void end_note();
// Writes the whole line of a note, placed as begin_note places one: in one call, since notes can be many.
void put_note(std::string_view line);

// Ends the program at the stop signal that has come (os::stop_signal()): the finished rows held for the
// report made are written out and the report is closed, and unbound, so that nothing on the way out
// (~Report) writes or closes it again; nothing else is written, neither the console's text nor a note;
// then the program ends by that signal.
[[noreturn]] void stop_program();

// Writes the whole line of a note to standard error at once. Where standard error is a file of its own, no
// order between it and the console shows, and it goes ahead of the console's text held, so that a stop
// signal that gives the console up cannot take it with it; elsewhere it is a warning.
void put_note_at_once(std::string_view line);

// Tells whether the report's stream is bound to a report.
bool report_bound() noexcept;

// Binds the report's stream to the report `file` (-1 for one that could not be made) called `name`, and
// returns it. One report at a time is bound: its rows are held in one buffer, made with the program as the
// console's is, so that nothing is allocated while the program runs, where an allocation could fail.
Output& bind_report(os::File file, const char* name) noexcept;

// Writes out the report's rows alone, as when its buffer is full; a failure met is told as flush_output
// tells it.
void write_out_report();

// Unbinds the report's stream, written out already, from its report; another can then be bound.
void unbind_report() noexcept;
