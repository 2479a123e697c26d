#pragma once

// What each program tells about itself with --help, ahead of the options and exit statuses they share.

#include "arguments.h"

inline constexpr Usage ketralis_usage{
    "ketralis",
    "Usage: ketralis [--help | --version]\n"
    "\n"
    "The course grade averager. Answer 1 to its first question to enter a student:\n"
    "the class name, the class's credit hours, the student's first and last name\n"
    "and up to 100 assignment grades, a negative grade ending them. It shows the\n"
    "average grade and the letter grade (A from 90, B from 80, C from 70, D from\n"
    "60, else F), then asks again: 1 enters the next student, anything else ends.\n"
    "Answers are read from standard input, typed or piped in from a file.\n"
    "\n"
    "Each run creates or empties Stugrade.txt in the current directory and writes\n"
    "one tab-separated row per student to it: name, class, hours, average, grade.\n",
};

inline constexpr Usage corvalin_usage{
    "corvalin",
    "Usage: corvalin [--help | --version]\n"
    "\n"
    "The grade point average calculator. Answer 1 to its first question to enter\n"
    "a student: the first and last name, then for up to 100 classes the class's\n"
    "hours and the letter grade earned (A or a gives 4 points, B 3, C 2, D 1,\n"
    "anything else 0); negative hours end the classes. It shows the grade point\n"
    "average weighted by the hours, then asks again: 1 enters the next student,\n"
    "anything else ends. Answers are read from standard input, typed or piped in\n"
    "from a file.\n"
    "\n"
    "Each run creates or empties StuGPA.txt in the current directory and writes\n"
    "one tab-separated row per student to it: name, hours, points, GPA.\n",
};

inline constexpr Usage fennimar_usage{
    "fennimar",
    "Usage: fennimar [--help | --version]\n"
    "\n"
    "The student roster. It takes up to 10 student records: answer 0 to its\n"
    "question to stop, anything else to enter a record: the ID number, the last\n"
    "and first name, the grade point average, the credits and the major. Then it\n"
    "lists the records entered. Answers are read from standard input, typed or\n"
    "piped in from a file.\n"
    "\n"
    "When at least one record was entered, it creates or empties StuData.txt in\n"
    "the current directory and writes the tab-separated listing to it: ID, name,\n"
    "major, GPA, credits.\n",
};
