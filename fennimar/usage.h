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
    "Then it lists the records entered. The GPA is a decimal number (010 is 10);\n"
    "the other numbers are whole, read as octal after a leading 0 (010 is 8) and\n"
    "as hexadecimal after 0x, and wrapped to -32768 to 32767. A word keeps at most\n"
    "127 bytes, less a UTF-8 character cut in two. At the end of input, a record\n"
    "begun but not complete has no row, which is told.\n"
    "\n"
    "Each record's row (ID, name, major, GPA, credits, separated by tabs) goes to\n"
    "StuData.txt in the current directory as soon as the record is complete. An\n"
    "earlier StuData.txt is replaced only when the first record is complete, and\n"
    "kept as StuData.txt.bak (in place of an older one): a run with no record\n"
    "leaves it as it was.\n",
    "  fennimar: line 2: '40000' read as -25536\n"
    "  fennimar: line 70: 10 records reached, the most the roster holds\n"
    "The last comes after a 10th record, when nothing more is asked.\n",
};
