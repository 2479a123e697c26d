#pragma once

// What Ketralis tells about itself with --help, ahead of the options and exit statuses all programs share.

#include "arguments.h"

inline constexpr Usage ketralis_usage{
    "ketralis",
    "Usage: ketralis [-h | --help | --version]\n"
    "\n"
    "The course grade averager. Answer 1 to its first question to enter a student:\n"
    "the class name, the class's credit hours, the student's first and last name and\n"
    "up to 100 assignment grades, a negative grade ending them. It shows the average\n"
    "grade and the letter grade (A from 90, B from 80, C from 70, D from 60, else\n"
    "F), then asks again: 1 enters the next student, any other number ends. Hours\n"
    "and grades are decimal numbers (010 is 10); the answers to the run and continue\n"
    "questions are whole numbers, read as octal after a leading 0 (010 is 8) and as\n"
    "hexadecimal after 0x. A word keeps at most 14 bytes, less a UTF-8 character cut\n"
    "in two. At the end of input, a student begun but left before the grades has no\n"
    "row; one in the grades is shown with the grades entered. Either is told.\n"
    "\n"
    "Each student's row (name, class, hours, average, grade, separated by tabs)\n"
    "goes to Stugrade.txt in the current directory before the student's result is\n"
    "shown. An earlier Stugrade.txt is replaced only when the first student is\n"
    "finished, and kept as Stugrade.txt.bak (in place of an older one): a run that\n"
    "finishes nobody leaves it as it was.\n",
    "  ketralis: line 5: 'Bartholomewsonius' cut to 14 bytes: 'Bartholomewson'\n"
    "  ketralis: line 105: 100 grades reached, the most a student has\n"
    "The last comes after a 100th grade, when the next answer goes to the\n"
    "continue question.\n",
};
