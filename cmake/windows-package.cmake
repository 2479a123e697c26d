# What the Windows .zip holds, in one folder as it unpacks: the programs, README.txt (written for the
# programs' Windows users), each manual page rendered as plain text, and the example answer files with
# their reports; the texts and the answer files with Windows' line breaks (carriage return and line feed),
# which an older Notepad needs to show one line as a line.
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
set(answer_files)
set(reports)
foreach(program IN LISTS PROGRAMS)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION .)
    set(page ${PROJECT_SOURCE_DIR}/man/${program}.1)
    add_custom_command(OUTPUT ${text_dir}/${program}.txt
                       COMMAND ${CMAKE_COMMAND} -D GROFF=${GROFF} -D SOURCE=${page} -D OUTPUT=${text_dir}/${program}.txt
                               -P ${to_text}
                       DEPENDS ${page} ${to_text})
    list(APPEND texts ${text_dir}/${program}.txt)
    set(answers ${PROJECT_SOURCE_DIR}/examples/${program}-answers.txt)
    add_custom_command(OUTPUT ${text_dir}/examples/${program}-answers.txt
                       COMMAND ${CMAKE_COMMAND} -D SOURCE=${answers} -D OUTPUT=${text_dir}/examples/${program}-answers.txt
                               -P ${to_text}
                       DEPENDS ${answers} ${to_text})
    list(APPEND answer_files ${text_dir}/examples/${program}-answers.txt)
    # The report as the program writes it, with its own line breaks already.
    list(APPEND reports ${PROJECT_SOURCE_DIR}/examples/${PROGRAM_${program}_REPORT})
  endif()
endforeach()
add_custom_target(windows_texts ALL DEPENDS ${texts} ${answer_files})
install(FILES ${texts} DESTINATION .)
install(FILES ${answer_files} ${reports} DESTINATION examples)
