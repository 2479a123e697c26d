#pragma once

// Warnings on standard error, each one line naming the program, and the exit status they make. Where each
// line goes, and when, the outputs decide (outputs.h).

#include <initializer_list>
#include <string_view>

class Output;

// Starts the warnings of a run: no failure seen.
void start_warnings();

// Writes one line to standard error: the program's name, ": " and `parts`. What the outputs hold goes out
// first, so that the warning comes after the dialogue before it; when standard error and standard output
// are terminals, it starts on a line of its own if the console's last line has not been ended.
void warn(std::initializer_list<std::string_view> parts);

// Writes one warning as warn() does, of the parts `before`, the bytes `given` shown as escape_for_terminal shows
// them (however many there are), and the parts `after`.
void warn_with_shown(std::initializer_list<std::string_view> before, std::string_view given,
                     std::initializer_list<std::string_view> after);

// Writes one line about an answer to standard error, as warn does. When standard error is another file
// than standard output, where no order between the two shows, the line waits to go out with the next block
// of the console (or before a wait for input, or at the end), so that many notes cost few writes.
void note(std::initializer_list<std::string_view> parts);

// Writes one note as note() does, given as its whole line: the program's name, ": ", the text and the
// line feed that ends it.
void note_line(std::string_view line);

// The program's name, with which every line on standard error begins.
std::string_view warning_name() noexcept;

// Warns that `name` could not be `doing` (created, written, read) and why; the exit status becomes 1.
void warn_failure(const char* doing, const char* name, int error);

// Warns, as warn_failure does, that the report `name` cannot be made as the run starts, and why; the exit
// status becomes 1, unless it is made after all.
void warn_report_not_made(const char* name, int error);

// Tells that the report `name`, which could not be made as the run started, was made with the first
// finished row, and so holds every row: the exit status is as if it had been made at once.
void tell_made_after_all(const char* name);

// Tells again that the report `name` was not written whole, and why (`error`, as first told).
void tell_not_written_whole(const char* name, int error);

// Tells again that no byte of the report `name` was written, and why (`error`, as first told); where it was
// the earlier report that could not be kept as NAME.bak (`not_kept`), says so.
void tell_not_written(const char* name, bool not_kept, int error);

// Warns that the earlier report `name` could not be kept as NAME.bak, and why: it is left as it was, and
// the run writes no report; the exit status becomes 1.
void warn_not_kept(const char* name, int error);

// Tells, as a note, that the earlier report `name` was kept as NAME.bak before it was emptied.
void tell_kept(const char* name);

// Warns that the file `name` was removed while it was written, and so holds nothing; the exit status
// becomes 1.
void warn_removed(const char* name);

// Returns the exit status that the warnings so far make: 1 after any failure, else 0.
int exit_status() noexcept;
