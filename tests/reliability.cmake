# Reliability tests of the built programs: every cut of the input ends the run cleanly, a killed run has
# already kept the rows of its finished students, an unwritable standard output (a full device, or a
# pipe whose reader has gone) still gives the whole report; and the fuzz targets, replayed on their corpus.

add_subdirectory(fuzz)

set(tools ${CMAKE_CURRENT_SOURCE_DIR}/tools)
# What the screen ends with when a program waits right after a finished student or record. Fennimar asks
# its question before the first record too, so what follows a finished record is that question right
# after the record's last prompt (the typed answers are not echoed); and it makes its report only with
# the first finished record.
set(following_ketralis "Enter 1 to continue or 5 to exit: ")
set(following_corvalin "Enter 1 to continue or 5 to exit: ")
set(following_fennimar "Enter Major: \nPlease enter 1 to continue: \nEnter 0 to exit: ")
set(killed_fennimar --made-at-first-row)
foreach(entry IN LISTS programs)
  take_program("${entry}")
  if(NOT TARGET ${program})
    continue()
  endif()
  set(case_dir ${CMAKE_CURRENT_SOURCE_DIR}/${program}/${session})
  add_test(NAME ${program}/end-of-input-sweep
           COMMAND Python3::Interpreter ${tools}/end_of_input_sweep.py $<TARGET_FILE:${program}> ${case_dir} ${report}
                   ${CMAKE_CROSSCOMPILING_EMULATOR})
  add_test(NAME ${program}/standard-output-full
           COMMAND Python3::Interpreter ${tools}/standard_output_full.py $<TARGET_FILE:${program}> ${case_dir} ${report})
  add_test(NAME ${program}/standard-output-reader-gone
           COMMAND Python3::Interpreter ${tools}/stdout_reader_gone.py $<TARGET_FILE:${program}>
                   ${CMAKE_CURRENT_SOURCE_DIR}/${program}/${long_session} ${report})
  add_test(NAME ${program}/killed-after-student
           COMMAND Python3::Interpreter ${tools}/killed_after_student.py ${killed_${program}}
                   $<TARGET_FILE:${program}> ${case_dir} ${report} "${following_${program}}")
  # The dialogue shown before a warning is backed by the report: killed there, every finished row is kept.
  add_test(NAME ${program}/killed-after-warning
           COMMAND Python3::Interpreter ${tools}/killed_after_warning.py $<TARGET_FILE:${program}> ${case_dir}
                   ${report} "${following_${program}}")
  set_tests_properties(${program}/killed-after-warning PROPERTIES LABELS reliability SKIP_RETURN_CODE 77)
endforeach()

# Standard input and output left non-blocking by whoever started the program: both are waited on. The
# sessions are long enough for a block of output to fill a small pipe.
foreach(session ketralis/hundred-grades:Stugrade.txt corvalin/hundred-classes:StuGPA.txt)
  string(REGEX MATCH "^[a-z]+" program ${session})
  string(REGEX REPLACE "^([^:]+):(.+)$" "\\1;\\2" session ${session})
  list(GET session 0 case)
  list(GET session 1 report)
  add_test(NAME ${program}/non-blocking-streams
           COMMAND Python3::Interpreter ${tools}/non_blocking_streams.py $<TARGET_FILE:${program}>
                   ${CMAKE_CURRENT_SOURCE_DIR}/${case} ${report})
endforeach()

# Under the least address space it starts in, and a little more, a program runs whole or warns, never
# aborts: it allocates nothing while it runs. Measured on the release build only, where nothing else (a
# sanitizer's shadow memory, the coverage counts' writer) takes memory of its own.
if(NOT SANITIZE AND NOT COVERAGE AND NOT CMAKE_CROSSCOMPILING)
  foreach(entry IN LISTS programs)
    take_program("${entry}")
    add_test(NAME ${program}/least-memory
             COMMAND Python3::Interpreter ${tools}/memory_limit.py $<TARGET_FILE:${program}>
                     ${CMAKE_CURRENT_SOURCE_DIR}/${program}/${session} ${report})
    set_tests_properties(${program}/least-memory PROPERTIES LABELS reliability)
  endforeach()
endif()

# Started without standard output where nothing can be held open in its place (no /dev): the report
# does not take its descriptor, and the cases' outputs hold as they are.
if(NOT CMAKE_CROSSCOMPILING)
  foreach(case stdout-closed stdout-and-stderr-closed)
    add_test(NAME ketralis/${case}-without-dev
             COMMAND Python3::Interpreter ${tools}/without_dev.py $<TARGET_FILE:ketralis>
                     ${CMAKE_CURRENT_SOURCE_DIR}/ketralis/${case} Stugrade.txt)
    set_tests_properties(ketralis/${case}-without-dev PROPERTIES LABELS reliability SKIP_RETURN_CODE 77)
  endforeach()
endif()

# A report removed while it is written, the file alone or the whole folder the program runs in: the run
# says so at its end and exits with status 1. Each program on a session of one student or record.
set(one_student_ketralis complete-student)
set(one_student_corvalin complete-student)
set(one_student_fennimar one-record)
if(NOT CMAKE_CROSSCOMPILING)
  foreach(entry IN LISTS programs)
    take_program("${entry}")
    foreach(removed report folder)
      set(option "")
      if(removed STREQUAL "folder")
        set(option --folder)
      endif()
      add_test(NAME ${program}/${removed}-removed-while-written
               COMMAND Python3::Interpreter ${tools}/report_removed.py ${option} $<TARGET_FILE:${program}>
                       ${CMAKE_CURRENT_SOURCE_DIR}/${program}/${one_student_${program}} ${report})
      set_tests_properties(${program}/${removed}-removed-while-written PROPERTIES LABELS reliability)
    endforeach()
  endforeach()
endif()

# With a 16 KiB stack, each program's small-stack case comes out whole in every one of 100 runs (the stack's
# place within its limit varies from run to run). Not under the sanitizers, whose own frames need more.
if(NOT SANITIZE AND NOT CMAKE_CROSSCOMPILING)
  foreach(entry IN LISTS programs)
    take_program("${entry}")
    add_test(NAME ${program}/stack-16-kib-100-runs
             COMMAND Python3::Interpreter ${tools}/small_stack_runs.py 100 16384 $<TARGET_FILE:${program}>
                     ${CMAKE_CURRENT_SOURCE_DIR}/${program}/small-stack ${report})
    set_tests_properties(${program}/stack-16-kib-100-runs PROPERTIES LABELS reliability)
  endforeach()
endif()
