# Has CTest start the test program `target` itself through tools/case/started.py under wine, which starts it
# again when wine did not start it at all. Called before the target's tests are listed.
function(start_under_wine target)
  if(WIN32 AND CMAKE_CROSSCOMPILING_EMULATOR MATCHES "(^|;)wine$")
    set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR
                          "${Python3_EXECUTABLE};${PROJECT_SOURCE_DIR}/tests/tools/case/started.py;${CMAKE_CROSSCOMPILING_EMULATOR}")
  endif()
endfunction()

# Has the test `name`, registered before, listed but not run in a build for Windows, since it needs what only
# a POSIX system gives, as `reason` says: each such test says so where it is registered.
function(posix_only name reason)
  if(WIN32)
    set_tests_properties(${name} PROPERTIES DISABLED TRUE)
  endif()
endfunction()

# The tests of a build for Windows. Built here with MinGW-w64, they run on this system under the emulator
# that CMAKE_CROSSCOMPILING_EMULATOR names (wine): CTest starts each test program built here through it;
# the host's Python and the tools it runs stay native, and are handed the emulator to start a program with.
if(NOT WIN32)
  return()
endif()

if(CMAKE_CROSSCOMPILING_EMULATOR)
  set_target_properties(Python3::Interpreter PROPERTIES CROSSCOMPILING_EMULATOR "")
  set(emulator_environment ${CMAKE_CROSSCOMPILING_EMULATOR})
  list(POP_BACK emulator_environment emulator_program)
  get_filename_component(emulator_name ${emulator_program} NAME)
endif()

# The first program that wine starts starts its session: its server and the Windows services, which stay
# a while after that program and keep its standard output and error open. A test whose program happened
# to be that first one would wait on them, for as long as other tests keep the session going. So the
# session is started when CTest reads the tests, before any runs and apart from their output (making the
# prefix on the very first start, which takes seconds), and kept for a minute after its last program.
# The unit tests are listed only then too, instead of while building. Wine's server opens every file
# for its programs: run by root, it is started without root's power to override file permissions, so
# that a read-only report holds.
if(emulator_name MATCHES "^wine")
  find_program(WINESERVER wineserver REQUIRED)
  find_program(SETPRIV setpriv REQUIRED)
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

  function(quoted out)
    set(words "")
    foreach(word IN LISTS ARGN)
      string(APPEND words " [==[${word}]==]")
    endforeach()
    set(${out} "${words}" PARENT_SCOPE)
  endfunction()
  # The server started first must find the prefix: a wine program started on none makes its own server.
  foreach(setting IN LISTS emulator_environment)
    if(setting MATCHES "^WINEPREFIX=(.+)$")
      file(MAKE_DIRECTORY ${CMAKE_MATCH_1})
    endif()
  endforeach()
  quoted(server ${emulator_environment} ${WINESERVER})
  quoted(emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
  set(log ${CMAKE_CURRENT_BINARY_DIR}/wine-session.log)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/wine-session.cmake
"# Made by tests/windows.cmake: starts wine's session for the tests when CTest reads them. A server left
# from an earlier run may end with its last program: a fresh one, detached from every pipe.
execute_process(COMMAND${server} -k INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND${server} -w INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET TIMEOUT 30)
execute_process(COMMAND id -u OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE)
set(without_override)
if(user STREQUAL \"0\")
  set(without_override [==[${SETPRIV}]==] --inh-caps=-dac_override,-dac_read_search
                       --bounding-set=-dac_override,-dac_read_search)
endif()
execute_process(COMMAND \${without_override}${server} -p60 INPUT_FILE /dev/null OUTPUT_FILE /dev/null
                ERROR_FILE /dev/null)
execute_process(COMMAND${emulator} wineboot --init INPUT_FILE /dev/null OUTPUT_FILE [==[${log}]==]
                ERROR_FILE [==[${log}]==] RESULT_VARIABLE booted TIMEOUT 300)
if(NOT booted EQUAL 0)
  message(WARNING \"wine did not start (\${booted}): see ${log}\")
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_CURRENT_BINARY_DIR}/wine-session.cmake)
endif()

# The .zip holds what it must, and each program runs from where it unpacks.
set(reports)
foreach(program IN LISTS PROGRAMS)
  list(APPEND reports ${program}=${PROGRAM_${program}_REPORT})
endforeach()
add_test(NAME install/windows-zip
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/package/check_windows_package.py
                 ${CMAKE_CPACK_COMMAND} ${PROJECT_BINARY_DIR} ${CPACK_PACKAGE_NAME} ${PROJECT_VERSION}
                 "${PACKAGE_TITLE}" ${PROJECT_SOURCE_DIR} ${reports} -- ${CMAKE_CROSSCOMPILING_EMULATOR})
set_tests_properties(install/windows-zip PROPERTIES LABELS package)

# On a Windows console, Ctrl-Z and Enter end the input, as the end of a file does. Each case's input stops
# where the program waits for more.
if(emulator_name MATCHES "^wine")
  foreach(program IN LISTS PROGRAMS)
    add_test(NAME ${program}/console-ctrl-z-ends-input
             COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/terminal/console_ctrl_z.py
                     $<TARGET_FILE:${program}>
                     ${CMAKE_CURRENT_SOURCE_DIR}/cases/${program}/${PROGRAM_WAITING_SESSION}
                     ${PROGRAM_${program}_REPORT} ${CMAKE_CROSSCOMPILING_EMULATOR})
    set_tests_properties(${program}/console-ctrl-z-ends-input PROPERTIES LABELS terminal)
  endforeach()
endif()

# Windows as its users have it, on wine's console: names typed there, or read from a UTF-8 file, reach the
# report as UTF-8 and show as typed; Ctrl-C stops the program with no row for an unfinished student.
if(emulator_name MATCHES "^wine")
  set(console_sessions "unicode corvalin/names-beyond-ascii" "answers-file corvalin/names-beyond-ascii"
                       "ctrl-c corvalin/end-of-input/end-at-second-student"
                       "ctrl-c-read corvalin/end-of-input/end-at-second-student")
  foreach(entry IN LISTS console_sessions)
    separate_arguments(fields UNIX_COMMAND "${entry}")
    list(GET fields 0 way)
    list(GET fields 1 session)
    string(REGEX MATCH "^[a-z]+" program ${session})
    add_test(NAME ${program}/console-${way}
             COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/terminal/console_typed.py ${way}
                     $<TARGET_FILE:${program}> ${CMAKE_CURRENT_SOURCE_DIR}/cases/${session}
                     ${PROGRAM_${program}_REPORT} ${CMAKE_CROSSCOMPILING_EMULATOR})
    set_tests_properties(${program}/console-${way} PROPERTIES LABELS terminal)
  endforeach()
endif()

# A program started from Explorer, by a stand-in of that name, on wine's console: after its closing lines
# it asks for Enter and waits for a new one, or for the end of input; with its answers from a file it does
# not ask. The stand-in has a folder of its own, so that nothing else finds it by its name.
add_executable(explorer_stand_in tools/terminal/explorer.cpp)
set_target_properties(explorer_stand_in PROPERTIES OUTPUT_NAME explorer
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/explorer-stand-in)
if(emulator_name MATCHES "^wine")
  foreach(program IN LISTS PROGRAMS)
    foreach(way IN ITEMS enter ctrl-z answers-file)
      add_test(NAME ${program}/explorer-window-${way}
               COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/terminal/explorer_window.py ${way}
                       $<TARGET_FILE:explorer_stand_in> $<TARGET_FILE:${program}>
                       ${CMAKE_CURRENT_SOURCE_DIR}/cases/${program}/${PROGRAM_WAITING_SESSION}
                       ${PROGRAM_${program}_REPORT} ${CMAKE_CROSSCOMPILING_EMULATOR})
      set_tests_properties(${program}/explorer-window-${way} PROPERTIES LABELS terminal)
    endforeach()
  endforeach()
endif()

# The launcher that starts a case's program without the standard handles it leaves out.
add_executable(start_without tools/case/start_without.cpp)

# A report that another program holds: open without sharing for longer than the program waits, for a
# moment, and shared but locked.
add_executable(hold_open tools/case/hold_open.cpp)
if(emulator_name MATCHES "^wine")
  foreach(session corvalin/report-in-use corvalin/report-in-use-briefly corvalin/report-locked)
    string(REGEX MATCH "^[a-z]+" program ${session})
    string(REGEX MATCH "[a-z-]+$" name ${session})
    add_test(NAME ${session}
             COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/case/report_in_use.py
                     $<TARGET_FILE:${program}> ${CMAKE_CURRENT_SOURCE_DIR}/cases/${session}
                     ${PROGRAM_${program}_REPORT} $<TARGET_FILE:hold_open> ${CMAKE_CROSSCOMPILING_EMULATOR})
    set_tests_properties(${session} PROPERTIES LABELS case)
  endforeach()
  # Wine lets a write through a range that another handle has locked, where Windows refuses it.
  set_tests_properties(corvalin/report-locked PROPERTIES DISABLED TRUE)
endif()
