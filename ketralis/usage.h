#pragma once

// What Ketralis tells about itself with --help, ahead of the options and exit statuses all programs share.

#include "arguments.h"

inline constexpr Usage ketralis_usage{
    "ketralis",
    "Usage: ketralis [-h | --help | --version]\n"
    "\n"
    "The course grade averager. Answer 1 to its first question to enter a student:\n"
    "the class name, the class's credit hours, the student's first and last name\n"
    "and up to 100 assignment grades, a negative grade ending them. It shows the\n"
    "average grade and the letter grade (A from 90, B from 80, C from 70, D from\n"
    "60, else F), then asks again: 1 enters the next student, any other number\n"
    "ends. Answers are read from standard input, typed or piped in from a file,\n"
    "one word or number at a time. Hours and grades are decimal numbers (010 is\n"
    "10); the answers to the run and continue questions are whole numbers, read\n"
    "as octal after a leading 0 (010 is 8) and as hexadecimal after 0x. A word\n"
    "longer than 14 bytes keeps its first 14, less a UTF-8 character cut in two.\n"
    "\n"
    "Each run creates or empties Stugrade.txt in the current directory and writes\n"
    "one tab-separated row per student to it as soon as the student's result is\n"
    "shown: name, class, hours, average, grade.\n",
    "  ketralis: line 5: 'Bartholomewsonius' cut to 14 bytes: 'Bartholomewson'\n"
    "  ketralis: line 105: 100 grades reached, the most a student has\n"
    "The last comes after a 100th grade, when the next answer goes to the\n"
    "continue question.\n",
};
