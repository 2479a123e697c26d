# Reliability tests of the built programs: every cut of the input ends the run cleanly, a killed or
# stopped run has already kept the rows of its finished students, an unwritable standard output (a full
# device, or a pipe whose reader has gone) still gives the whole report, and standard streams left
# non-blocking by whoever started the program are waited on.
foreach(program IN LISTS PROGRAMS)
  set(report ${PROGRAM_${program}_REPORT})
  set(session ${cases}/${program}/${PROGRAM_SESSION})
  add_test(NAME ${program}/end-of-input-sweep
           COMMAND Python3::Interpreter ${tools}/reliability/end_of_input_sweep.py $<TARGET_FILE:${program}>
                   ${session} ${report} ${CMAKE_CROSSCOMPILING_EMULATOR})
  add_test(NAME ${program}/standard-output-full
           COMMAND Python3::Interpreter ${tools}/reliability/standard_output_full.py $<TARGET_FILE:${program}>
                   ${session} ${report} ${CMAKE_CROSSCOMPILING_EMULATOR})
  add_test(NAME ${program}/standard-output-reader-gone
           COMMAND Python3::Interpreter ${tools}/reliability/stdout_reader_gone.py $<TARGET_FILE:${program}>
                   ${cases}/${program}/${PROGRAM_${program}_LONG_SESSION} ${report} ${CMAKE_CROSSCOMPILING_EMULATOR})
  add_test(NAME ${program}/killed-after-student
           COMMAND Python3::Interpreter ${tools}/reliability/killed_after_student.py
                   $<TARGET_FILE:${program}> ${session} ${report} "${PROGRAM_${program}_AFTER_RESULT}")
  posix_only(${program}/killed-after-student
             "answers typed when /proc shows it reading the pseudo-terminal; under wine, wine's console reads")
  # The dialogue shown before a warning is backed by the report: killed there, every finished row is kept.
  add_test(NAME ${program}/killed-after-warning
           COMMAND Python3::Interpreter ${tools}/reliability/killed_after_warning.py $<TARGET_FILE:${program}>
                   ${session} ${report} "${PROGRAM_${program}_AFTER_RESULT}")
  set_tests_properties(${program}/killed-after-warning PROPERTIES SKIP_RETURN_CODE 77)
  posix_only(${program}/killed-after-warning "killed when /proc shows it blocked in its write")
  # Stopped by SIGINT, SIGTERM or SIGHUP while blocked writing standard output, on its longest session, or
  # waiting for input: ended by that signal, its finished rows in the report and nothing more written; and
  # started with SIGINT ignored, not stopped by it.
  add_test(NAME ${program}/stopped-by-signal
           COMMAND Python3::Interpreter ${tools}/reliability/stopped_by_signal.py $<TARGET_FILE:${program}>
                   ${cases}/${program}/${PROGRAM_${program}_LONG_SESSION} ${cases}/${program}/${PROGRAM_WAITING_SESSION}
                   ${report} "${PROGRAM_${program}_AFTER_RESULT}")
  set_tests_properties(${program}/stopped-by-signal PROPERTIES SKIP_RETURN_CODE 77)
  posix_only(${program}/stopped-by-signal "POSIX signals, and a wait recognised when /proc shows it")
  # The report is created with 0666 less the umask, as every program's new files are.
  add_test(NAME ${program}/report-mode-from-umask
           COMMAND Python3::Interpreter ${tools}/reliability/report_mode.py $<TARGET_FILE:${program}> ${session}
                   ${report})
  posix_only(${program}/report-mode-from-umask "a umask, and file modes")
  set(tests ${program}/end-of-input-sweep ${program}/standard-output-full ${program}/standard-output-reader-gone
            ${program}/killed-after-student ${program}/killed-after-warning ${program}/stopped-by-signal
            ${program}/report-mode-from-umask)
  # The sessions are long enough for a block of output to fill a small pipe.
  if(PROGRAM_${program}_STREAMS_SESSION)
    add_test(NAME ${program}/non-blocking-streams
             COMMAND Python3::Interpreter ${tools}/reliability/non_blocking_streams.py $<TARGET_FILE:${program}>
                     ${cases}/${program}/${PROGRAM_${program}_STREAMS_SESSION} ${report}
                     ${CMAKE_CROSSCOMPILING_EMULATOR})
    list(APPEND tests ${program}/non-blocking-streams)
  endif()
  set_tests_properties(${tests} PROPERTIES LABELS reliability)
endforeach()

# Under the least address space it starts in, and a little more, a program runs whole or warns, never
# aborts: it allocates nothing while it runs. Measured on the release build only, where nothing else (a
# sanitizer's shadow memory, the coverage counts' writer) takes memory of its own.
if(NOT SANITIZE AND NOT COVERAGE AND NOT CMAKE_CROSSCOMPILING)
  foreach(program IN LISTS PROGRAMS)
    add_test(NAME ${program}/least-memory
             COMMAND Python3::Interpreter ${tools}/reliability/memory_limit.py $<TARGET_FILE:${program}>
                     ${cases}/${program}/${PROGRAM_SESSION} ${PROGRAM_${program}_REPORT})
    set_tests_properties(${program}/least-memory PROPERTIES LABELS reliability)
  endforeach()
endif()

# Started without standard output where nothing can be held open in its place (no /dev): the report
# does not take its descriptor, and the cases' outputs hold as they are.
if(NOT CMAKE_CROSSCOMPILING)
  foreach(case stdout-closed stdout-and-stderr-closed earlier-report/kept-with-stdout-closed)
    get_filename_component(name ${case} NAME)
    add_test(NAME ketralis/${name}-without-dev
             COMMAND Python3::Interpreter ${tools}/reliability/without_dev.py $<TARGET_FILE:ketralis>
                     ${cases}/ketralis/${case} Stugrade.txt)
    set_tests_properties(ketralis/${name}-without-dev PROPERTIES LABELS reliability SKIP_RETURN_CODE 77)
  endforeach()
endif()

# A report removed while it is written, the file alone or the whole folder the program runs in: the run
# says so at its end and exits with status 1. Each program on a session of one student or record.
if(NOT CMAKE_CROSSCOMPILING)
  foreach(program IN LISTS PROGRAMS)
    foreach(removed report folder)
      set(option "")
      if(removed STREQUAL "folder")
        set(option --folder)
      endif()
      add_test(NAME ${program}/${removed}-removed-while-written
               COMMAND Python3::Interpreter ${tools}/reliability/report_removed.py ${option} $<TARGET_FILE:${program}>
                       ${cases}/${program}/${PROGRAM_${program}_SHORT_SESSION} ${PROGRAM_${program}_REPORT})
      set_tests_properties(${program}/${removed}-removed-while-written PROPERTIES LABELS reliability)
    endforeach()
  endforeach()
endif()

# With a 32 KiB stack, each program's small-stack case comes out whole in every one of 100 runs (the stack's
# place within its limit varies from run to run). 32 KiB, not less: the dynamic loader, mapping the shared
# libraries before main and binding libstdc++'s own calls lazily, needs some KiB of its own, and no system
# sets a limit that low. Not under the sanitizers, whose own frames need more.
if(NOT SANITIZE AND NOT CMAKE_CROSSCOMPILING)
  foreach(program IN LISTS PROGRAMS)
    add_test(NAME ${program}/stack-32-kib-100-runs
             COMMAND Python3::Interpreter ${tools}/reliability/small_stack_runs.py 100 32768 $<TARGET_FILE:${program}>
                     ${cases}/${program}/small-stack ${PROGRAM_${program}_REPORT})
    set_tests_properties(${program}/stack-32-kib-100-runs PROPERTIES LABELS reliability)
  endforeach()
endif()
