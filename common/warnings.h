#pragma once

// Warnings on standard error, each one line naming the program, and the exit status they make.

#include <cstddef>
#include <initializer_list>
#include <string_view>

class Output;

// Starts the warnings of the program called `name`, whose console text goes to `screen`: nothing written
// to standard error yet, and no failure seen.
void start_warnings(const char* name, Output& screen);

// Writes one line to standard error: the program's name, ": " and `parts`. The console is written out
// first, so that the warning comes after the dialogue before it; when standard error and standard output
// are terminals, it starts on a line of its own if the console's last line has not been ended.
void warn(std::initializer_list<std::string_view> parts);

// Writes one warning as warn() does, of the parts `before`, the bytes `bytes` and the parts `after`, where
// the bytes may be anything a user gave: printable ASCII is shown as it stands, every other byte as \xHH.
void warn_with_escaped(std::initializer_list<std::string_view> before, std::string_view bytes,
                       std::initializer_list<std::string_view> after);

// Warns that `name` could not be `doing` (created, written, read) and why; the exit status becomes 1.
void warn_failure(const char* doing, const char* name, int error);

// Warns that the file `name` was removed while it was written, and so holds nothing; the exit status
// becomes 1.
void warn_removed(const char* name);

// Tells that the answer `answer`, begun on input line `line`, is not a number and was not taken; its first
// 64 bytes are shown, escaped as warn_with_escaped shows them.
void note_not_a_number(std::size_t line, std::string_view answer);

// Returns the exit status that the warnings so far make: 1 after any failure, else 0.
int exit_status() noexcept;
