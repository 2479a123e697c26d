# What the Windows .zip holds, in one folder as it unpacks: the programs, README.txt (written for the
# programs' Windows users), each manual page rendered as plain text, the texts with Windows' line breaks
# (carriage return and line feed), and the example answer files with their reports.
find_program(GROFF groff)
if(NOT GROFF)
  message(FATAL_ERROR "groff renders the manual pages as text for the Windows package: install groff-base")
endif()

set(text_dir ${PROJECT_BINARY_DIR}/windows-texts)
set(to_text ${CMAKE_CURRENT_LIST_DIR}/windows-text.cmake)
set(readme ${PROJECT_SOURCE_DIR}/cmake/windows/README.txt)
add_custom_command(OUTPUT ${text_dir}/README.txt
                   COMMAND ${CMAKE_COMMAND} -D SOURCE=${readme} -D OUTPUT=${text_dir}/README.txt -P ${to_text}
                   DEPENDS ${readme} ${to_text})
set(texts ${text_dir}/README.txt)
foreach(program IN LISTS PROGRAMS)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION .)
    set(page ${PROJECT_SOURCE_DIR}/man/${program}.1)
    add_custom_command(OUTPUT ${text_dir}/${program}.txt
                       COMMAND ${CMAKE_COMMAND} -D GROFF=${GROFF} -D SOURCE=${page} -D OUTPUT=${text_dir}/${program}.txt
                               -P ${to_text}
                       DEPENDS ${page} ${to_text})
    list(APPEND texts ${text_dir}/${program}.txt)
  endif()
endforeach()
add_custom_target(windows_texts ALL DEPENDS ${texts})
install(FILES ${texts} DESTINATION .)
# The answer files and reports as they are: the programs read and write these very bytes.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION examples)
