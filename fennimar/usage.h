#pragma once

// What Fennimar tells about itself with --help, ahead of the options and exit statuses all programs share.

#include "arguments.h"

inline constexpr Usage fennimar_usage{
    "fennimar",
    "Usage: fennimar [-h | --help | --version]\n"
    "\n"
    "The student roster. It takes up to 10 student records: answer 0 to its\n"
    "question to stop, any other number to enter a record: the ID number, the\n"
    "last and first name, the grade point average, the credits and the major.\n"
    "Then it lists the records entered. Answers are read from standard input,\n"
    "typed or piped in from a file. The GPA is a decimal number (010 is 10); the\n"
    "other numbers are whole, read as octal after a leading 0 (010 is 8) and as\n"
    "hexadecimal after 0x. A word longer than 127 bytes keeps its first 127, less\n"
    "a UTF-8 character cut in two.\n"
    "\n"
    "When the first record is complete, it creates or empties StuData.txt in the\n"
    "current directory; each record's row (ID, name, major, GPA, credits, separated\n"
    "by tabs) goes to it as soon as the record is complete, so that an interrupted\n"
    "run keeps every finished record. A run with no record leaves an earlier\n"
    "StuData.txt as it was.\n",
    "  fennimar: line 70: 10 records reached, the most the roster holds\n"
    "This comes after a 10th record, when nothing more is asked. A word cut to its\n"
    "127 bytes is told too, with what it kept.\n",
};
