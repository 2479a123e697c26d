#pragma once

// The command line of the programs: none for the dialogue, -h, --help or --version to ask about a program;
// a lone -- ends the options.

#include <string_view>

// What a program tells about itself when asked on its command line.
struct Usage {
    const char* name;       // the program's name, as the user runs it
    std::string_view text;  // the --help text, ahead of the options and exit statuses all programs share
    std::string_view notes = {};  // the program's own notes, after the examples of those all programs share
};

// The release a program comes in, as --version tells it: the package's name and its version.
struct Release {
    std::string_view package;
    std::string_view version;
};

// What the command line decided: run the dialogue, or end at once with `status`.
struct Start {
    bool go_on;
    int status;
};

// Settles the command line before anything else is done, so that asking about a program never creates or
// empties its report. A first -- ends the options, and is dropped. No option: the dialogue goes on. A lone
// -h or --help writes `usage.text` and the shared options and exit statuses, a lone --version the name,
// the package and its version, to standard output, and the program ends with status 0, or 1 when
// standard output cannot be written. Anything else: one line of usage error on standard error, status 2.
Start parse_arguments(int argc, const char* const argv[], const Usage& usage, const Release& release);
