#pragma once

// What Corvalin tells about itself with --help, ahead of the options and exit statuses all programs share.

#include "arguments.h"

inline constexpr Usage corvalin_usage{
    "corvalin",
    "Usage: corvalin [-h | --help | --version]\n"
    "\n"
    "The grade point average calculator. Answer 1 to its first question to enter\n"
    "a student: the first and last name, then for up to 100 classes the class's\n"
    "hours and the letter grade earned (A or a gives 4 points, B 3, C 2, D 1,\n"
    "anything else 0); negative hours end the classes. It shows the grade point\n"
    "average weighted by the hours, then asks again: 1 enters the next student,\n"
    "any other number ends. Answers are read from standard input, typed or piped\n"
    "in from a file. Hours are decimal numbers (010 is 10); the answers to the\n"
    "run and continue questions are whole numbers, read as octal after a leading\n"
    "0 (010 is 8) and as hexadecimal after 0x. A name longer than 14 bytes keeps\n"
    "its first 14, less a UTF-8 character cut in two.\n"
    "\n"
    "Each run creates or empties StuGPA.txt in the current directory and writes\n"
    "one tab-separated row per student to it as soon as the student's result is\n"
    "shown: name, hours, points, GPA.\n",
    "  corvalin: line 2: 'Bartholomewsonius' cut to 14 bytes: 'Bartholomewson'\n"
    "  corvalin: line 203: 100 classes reached, the most a student has\n"
    "The last comes after the grade of a 100th class, when the next answer goes to\n"
    "the continue question.\n",
};
