# The three programs, listed once: each is built from its own folder, installed and packaged, and tested,
# all from this list. An entry gives the program's report file and what its tests need that differs from
# program to program:
#   SHORT_SESSION    its case of one finished student or record
#   LONG_SESSION     its longest case (many 64 KiB blocks of output, where it can make that many)
#   STREAMS_SESSION  a case long enough for a block of output to fill a small pipe (none: no such test)
#   AFTER_RESULT     what the screen ends with when the program waits right after a finished student or
#                    record (the typed answers are not echoed)
# PROGRAMS holds the names; PROGRAM_<name>_<FIELD> each fact.
set(PROGRAMS "")

# The cases that every program has under the same name and that its tests run: a complete session of
# several students or records with a rejected answer in it, and input that stops where the program waits
# for more, at its prompt after a result.
set(PROGRAM_SESSION session-with-rejected-answer)
set(PROGRAM_WAITING_SESSION end-of-input/end-at-continue)

macro(student_program name)
  cmake_parse_arguments(entry "" "REPORT;SHORT_SESSION;LONG_SESSION;STREAMS_SESSION;AFTER_RESULT" ""
                        ${ARGN})
  list(APPEND PROGRAMS ${name})
  foreach(field IN ITEMS REPORT SHORT_SESSION LONG_SESSION STREAMS_SESSION AFTER_RESULT)
    set(PROGRAM_${name}_${field} "${entry_${field}}")
  endforeach()
endmacro()

student_program(ketralis REPORT Stugrade.txt SHORT_SESSION complete-student LONG_SESSION many-students STREAMS_SESSION hundred-grades
                AFTER_RESULT "Enter 1 to continue or 5 to exit: ")
student_program(corvalin REPORT StuGPA.txt SHORT_SESSION complete-student LONG_SESSION many-students STREAMS_SESSION hundred-classes
                AFTER_RESULT "Enter 1 to continue or 5 to exit: ")
# Fennimar asks its question before the first record too, so what follows a finished record is that
# question right after the record's last prompt.
student_program(fennimar REPORT StuData.txt SHORT_SESSION one-record LONG_SESSION ten-records
                AFTER_RESULT "Enter Major: \nPlease enter 1 to continue: \nEnter 0 to exit: ")
