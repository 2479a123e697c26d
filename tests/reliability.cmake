# Reliability tests of the built programs: every cut of the input ends the run cleanly, a killed run has
# already kept the rows of its finished students, an unwritable standard output still gives the report;
# and the fuzz targets, replayed on their corpus.

add_subdirectory(fuzz)

set(tools ${CMAKE_CURRENT_SOURCE_DIR}/tools)
# program, its report, a complete session with several students or records
set(sessions
    "ketralis Stugrade.txt several-students"
    "corvalin StuGPA.txt several-students"
    "fennimar StuData.txt several-records")
foreach(session IN LISTS sessions)
  separate_arguments(session)
  list(GET session 0 program)
  list(GET session 1 report)
  list(GET session 2 case)
  if(NOT TARGET ${program})
    continue()
  endif()
  set(case_dir ${CMAKE_CURRENT_SOURCE_DIR}/${program}/${case})
  add_test(NAME ${program}/end-of-input-sweep
           COMMAND Python3::Interpreter ${tools}/end_of_input_sweep.py $<TARGET_FILE:${program}> ${case_dir} ${report}
                   ${CMAKE_CROSSCOMPILING_EMULATOR})
  add_test(NAME ${program}/standard-output-full
           COMMAND Python3::Interpreter ${tools}/standard_output_full.py $<TARGET_FILE:${program}> ${case_dir} ${report})
  # Fennimar writes its report only at the listing, so a killed run has nothing yet to keep.
  if(NOT program STREQUAL "fennimar")
    add_test(NAME ${program}/killed-after-student
             COMMAND Python3::Interpreter ${tools}/killed_after_student.py $<TARGET_FILE:${program}> ${case_dir} ${report}
                     "Enter 1 to continue or 5 to exit: ")
  endif()
endforeach()
