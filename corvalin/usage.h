#pragma once

// What Corvalin tells about itself with --help, ahead of the options and exit statuses all programs share.

#include "arguments.h"

inline constexpr Usage corvalin_usage{
    "corvalin",
    "Usage: corvalin [-h | --help | --version]\n"
    "\n"
    "The grade point average calculator. Answer 1 to its first question to enter a\n"
    "student: the first and last name, then for up to 100 classes the class's hours\n"
    "and the letter grade earned (A or a gives 4 points, B 3, C 2, D 1, F none; any\n"
    "other character gives none, which is told); negative hours end the classes. It\n"
    "shows the grade point average weighted by the hours, then asks again: 1 enters\n"
    "the next student, any other number ends. Hours are decimal numbers (010 is 10);\n"
    "the answers to the run and continue questions are whole numbers, read as octal\n"
    "after a leading 0 (010 is 8) and as hexadecimal after 0x. A grade is one\n"
    "character: the rest of a longer word answers the next question, which is told.\n"
    "A name keeps at most 14 bytes, less a UTF-8 character cut in two. At the end of\n"
    "input, a student begun but left before the classes has no row; one in the\n"
    "classes is shown with the classes entered, but for a class whose letter was\n"
    "not given. Either is told.\n"
    "\n"
    "Each student's row (name, hours, points, GPA, separated by tabs) goes to\n"
    "StuGPA.txt in the current directory before the student's result is shown.\n"
    "An earlier StuGPA.txt is replaced only when the first student is finished,\n"
    "and kept as StuGPA.txt.bak (in place of an older one): a run that finishes\n"
    "nobody leaves it as it was.\n",
    "  corvalin: line 5: 'B+' read as B\n"
    "  corvalin: line 5: 'E' is not a letter grade: 0 points\n"
    "  corvalin: line 5: 'Ex' read as E: not a letter grade, 0 points\n"
    "  corvalin: line 203: 100 classes reached, the most a student has\n"
    "The last comes after the grade of a 100th class, when the next answer goes to\n"
    "the continue question.\n",
};
