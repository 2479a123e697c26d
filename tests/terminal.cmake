# The programs on a pseudo-terminal, on each program's session.
foreach(program IN LISTS PROGRAMS)
  set(session ${cases}/${program}/${PROGRAM_SESSION})
  # Each prompt must be on the terminal, whole, before the program waits for its answer.
  add_test(NAME ${program}/prompts-shown-before-waiting
           COMMAND Python3::Interpreter ${tools}/terminal/prompts_on_terminal.py $<TARGET_FILE:${program}>
                   ${session})
  # A report that cannot be made is told on the terminal in its place, after the opening and before the
  # first question.
  add_test(NAME ${program}/warning-on-terminal
           COMMAND Python3::Interpreter ${tools}/terminal/warning_on_terminal.py $<TARGET_FILE:${program}>
                   ${session} ${PROGRAM_${program}_REPORT})
  set_tests_properties(${program}/prompts-shown-before-waiting ${program}/warning-on-terminal
                       PROPERTIES LABELS terminal)
endforeach()

# An answer typed without Enter, ended by the end-of-input key, leaves the screen's line open: a note on it
# (a major cut to its field) starts a line of its own.
add_test(NAME fennimar/note-after-answer-without-enter
         COMMAND Python3::Interpreter ${tools}/terminal/note_after_unended_answer.py $<TARGET_FILE:fennimar>
                 ${cases}/fennimar/long-words 7)
set_tests_properties(fennimar/note-after-answer-without-enter PROPERTIES LABELS terminal)
