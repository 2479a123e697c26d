# Registers one test per line of DIR/CASES ("name  what it covers"): the built PROGRAM is run on the
# case's input in a fresh directory, and its standard output, standard error, exit status and report are
# compared byte for byte with the case's files. A case that needs what only a POSIX system has is followed
# by a line "  posix-only: why", and is listed but not run on Windows; one followed by "  windows-only:
# why" needs another program beside it, and is run by the tool that line names (windows.cmake). A name
# whose directory holds a CASES of its own is a table: each of its rows is a case, registered as
# PROGRAM/ROW.
function(add_case_tests program dir)
  # A case added to the index is picked up by the next build, without configuring again by hand.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dir}/CASES)
  file(STRINGS ${dir}/CASES lines REGEX "^([a-z0-9-]+|  posix-only:|  windows-only:) ")
  set(names "")
  set(posix_only "")
  set(windows_only "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^  posix-only:")
      list(APPEND posix_only ${name})
    elseif(line MATCHES "^  windows-only:")
      list(APPEND windows_only ${name})
    else()
      string(REGEX MATCH "^[a-z0-9-]+" name "${line}")
      list(APPEND names ${name})
    endif()
  endforeach()
  foreach(name IN LISTS names)
    if(name IN_LIST windows_only)
      continue()
    endif()
    if(EXISTS ${dir}/${name}/CASES)
      add_case_tests(${program} ${dir}/${name})
      continue()
    endif()
    add_test(NAME ${program}/${name}
             COMMAND Python3::Interpreter ${tools}/case/run_case.py $<TARGET_FILE:${program}> ${dir}/${name}
                     ${PROGRAM_${program}_REPORT} ${CMAKE_CROSSCOMPILING_EMULATOR})
    set_tests_properties(${program}/${name} PROPERTIES LABELS case)
    if(WIN32)
      if(name IN_LIST posix_only)
        set_tests_properties(${program}/${name} PROPERTIES DISABLED TRUE)
      endif()
      set_tests_properties(${program}/${name} PROPERTIES ENVIRONMENT START_WITHOUT=$<TARGET_FILE:start_without>)
    endif()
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
