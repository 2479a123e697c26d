# Reliability tests of the built programs: every cut of the input ends the run cleanly, a killed run has
# already kept the rows of its finished students, an unwritable standard output (a full device, or a
# pipe whose reader has gone) still gives the whole report, and standard streams left non-blocking by
# whoever started the program are waited on.
foreach(program IN LISTS PROGRAMS)
  set(report ${PROGRAM_${program}_REPORT})
  set(session ${cases}/${program}/${PROGRAM_SESSION})
  set(killed "")
  if(PROGRAM_${program}_REPORT_AT_FIRST_RESULT)
    set(killed --made-at-first-row)
  endif()
  add_test(NAME ${program}/end-of-input-sweep
           COMMAND Python3::Interpreter ${tools}/reliability/end_of_input_sweep.py $<TARGET_FILE:${program}>
                   ${session} ${report} ${CMAKE_CROSSCOMPILING_EMULATOR})
  add_test(NAME ${program}/standard-output-full
           COMMAND Python3::Interpreter ${tools}/reliability/standard_output_full.py $<TARGET_FILE:${program}>
                   ${session} ${report})
  add_test(NAME ${program}/standard-output-reader-gone
           COMMAND Python3::Interpreter ${tools}/reliability/stdout_reader_gone.py $<TARGET_FILE:${program}>
                   ${cases}/${program}/${PROGRAM_${program}_LONG_SESSION} ${report})
  add_test(NAME ${program}/killed-after-student
           COMMAND Python3::Interpreter ${tools}/reliability/killed_after_student.py ${killed}
                   $<TARGET_FILE:${program}> ${session} ${report} "${PROGRAM_${program}_AFTER_RESULT}")
  set(tests ${program}/end-of-input-sweep ${program}/standard-output-full ${program}/standard-output-reader-gone
            ${program}/killed-after-student)
  # The sessions are long enough for a block of output to fill a small pipe.
  if(PROGRAM_${program}_STREAMS_SESSION)
    add_test(NAME ${program}/non-blocking-streams
             COMMAND Python3::Interpreter ${tools}/reliability/non_blocking_streams.py $<TARGET_FILE:${program}>
                     ${cases}/${program}/${PROGRAM_${program}_STREAMS_SESSION} ${report})
    list(APPEND tests ${program}/non-blocking-streams)
  endif()
  set_tests_properties(${tests} PROPERTIES LABELS reliability)
endforeach()
