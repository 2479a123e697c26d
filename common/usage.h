#pragma once

// What each program tells about itself with --help, ahead of the options and exit statuses they share.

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
};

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
};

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
};
