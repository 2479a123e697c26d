# Registers one test per line of DIR/CASES ("name  what it covers"): the built PROGRAM is run on the
# case's input in a fresh directory, and its standard output, standard error, exit status and report are
# compared byte for byte with the case's files. A case that needs what only a POSIX system has is followed
# by a line "  posix-only: why", and is listed but not run on Windows. A name whose directory holds a
# CASES of its own is a table: each of its rows is a case, registered as PROGRAM/ROW.
function(add_case_tests program dir)
  # A case added to the index is picked up by the next build, without configuring again by hand.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dir}/CASES)
  file(STRINGS ${dir}/CASES lines REGEX "^([a-z0-9-]+|  posix-only:) ")
  set(name "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^  posix-only:")
      if(WIN32)
        set_tests_properties(${program}/${name} PROPERTIES DISABLED TRUE)
      endif()
      continue()
    endif()
    string(REGEX MATCH "^[a-z0-9-]+" name "${line}")
    if(EXISTS ${dir}/${name}/CASES)
      add_case_tests(${program} ${dir}/${name})
      continue()
    endif()
    add_test(NAME ${program}/${name}
             COMMAND Python3::Interpreter ${tools}/case/run_case.py $<TARGET_FILE:${program}> ${dir}/${name}
                     ${PROGRAM_${program}_REPORT} ${CMAKE_CROSSCOMPILING_EMULATOR})
    set_tests_properties(${program}/${name} PROPERTIES LABELS case)
  endforeach()
endfunction()

foreach(program IN LISTS PROGRAMS)
  add_case_tests(${program} ${cases}/${program})
  # Each answer file in examples/ still produces the report shown beside it.
  set(report ${PROGRAM_${program}_REPORT})
  add_test(NAME ${program}/example
           COMMAND Python3::Interpreter ${tools}/case/run_example.py $<TARGET_FILE:${program}>
                   ${PROJECT_SOURCE_DIR}/examples/${program}-answers.txt ${PROJECT_SOURCE_DIR}/examples/${report}
                   ${CMAKE_CROSSCOMPILING_EMULATOR})
  set_tests_properties(${program}/example PROPERTIES LABELS case)
endforeach()
