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
           COMMAND Python3::Interpreter ${tools}/standard_output_full.py $<TARGET_FILE:${program}> ${case_dir} ${report}
                   ${CMAKE_CROSSCOMPILING_EMULATOR})
  add_test(NAME ${program}/standard-output-reader-gone
           COMMAND Python3::Interpreter ${tools}/stdout_reader_gone.py $<TARGET_FILE:${program}>
                   ${CMAKE_CURRENT_SOURCE_DIR}/${program}/${long_session} ${report} ${CMAKE_CROSSCOMPILING_EMULATOR})
  add_test(NAME ${program}/killed-after-student
           COMMAND Python3::Interpreter ${tools}/killed_after_student.py ${killed_${program}}
                   $<TARGET_FILE:${program}> ${case_dir} ${report} "${following_${program}}")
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
                   ${CMAKE_CURRENT_SOURCE_DIR}/${case} ${report} ${CMAKE_CROSSCOMPILING_EMULATOR})
endforeach()
