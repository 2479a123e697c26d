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
  # An earlier report kept as NAME.bak is told on a line of its own, before the first result is shown
  # (Fennimar shows its records only once all are entered).
  set(first_result "The average grade for")
  if(program STREQUAL "fennimar")
    set(first_result "Data recieved")
  endif()
  add_test(NAME ${program}/earlier-report-kept-on-terminal
           COMMAND Python3::Interpreter ${tools}/terminal/earlier_kept_on_terminal.py $<TARGET_FILE:${program}>
                   ${cases}/${program}/${PROGRAM_${program}_SHORT_SESSION} ${PROGRAM_${program}_REPORT}
                   ${first_result})
  set_tests_properties(${program}/prompts-shown-before-waiting ${program}/warning-on-terminal
                       ${program}/earlier-report-kept-on-terminal PROPERTIES LABELS terminal)
  foreach(test ${program}/prompts-shown-before-waiting ${program}/warning-on-terminal
               ${program}/earlier-report-kept-on-terminal)
    posix_only(${test}
               "answers typed when /proc shows it reading the pseudo-terminal; under wine, wine's console reads")
  endforeach()
endforeach()

# An answer typed without Enter, ended by the end-of-input key, leaves the screen's line open: a note on it
# (a major cut to its field) starts a line of its own.
add_test(NAME fennimar/note-after-answer-without-enter
         COMMAND Python3::Interpreter ${tools}/terminal/note_after_unended_answer.py $<TARGET_FILE:fennimar>
                 ${cases}/fennimar/long-words 7)
set_tests_properties(fennimar/note-after-answer-without-enter PROPERTIES LABELS terminal)
posix_only(fennimar/note-after-answer-without-enter
           "answers typed when /proc shows it reading the pseudo-terminal, one ended by its end-of-input key")

# At a terminal the notes name no line: answers left unread once the run has ended, and a student or a
# record that the end of input drops.
add_test(NAME ketralis/unread-told-on-terminal
         COMMAND Python3::Interpreter ${tools}/terminal/told_on_terminal.py $<TARGET_FILE:ketralis>
                 "'Bob' and what follows not read: the run had ended" "5 Bob")
add_test(NAME corvalin/dropped-student-told-on-terminal
         COMMAND Python3::Interpreter ${tools}/terminal/told_on_terminal.py $<TARGET_FILE:corvalin>
                 "the input ended inside the student begun here, who has no row" 1 John)
add_test(NAME fennimar/dropped-record-told-on-terminal
         COMMAND Python3::Interpreter ${tools}/terminal/told_on_terminal.py $<TARGET_FILE:fennimar>
                 "the input ended inside the record begun here, which has no row" 1 1234 Lee)
add_test(NAME corvalin/unread-told-on-terminal
         COMMAND Python3::Interpreter ${tools}/terminal/told_on_terminal.py $<TARGET_FILE:corvalin>
                 "'Bob' and what follows not read: the run had ended" "5 Bob")
add_test(NAME fennimar/unread-told-on-terminal
         COMMAND Python3::Interpreter ${tools}/terminal/told_on_terminal.py $<TARGET_FILE:fennimar>
                 "'Bob' and what follows not read: the run had ended" "0 Bob")
# An answer taken from a line typed for an earlier question is told after the prompt of the question that
# took it; and a letter that earns nothing, read from a longer word, after its own.
add_test(NAME ketralis/shared-line-told-on-terminal
         COMMAND Python3::Interpreter ${tools}/terminal/told_on_terminal.py
                 --after "Please enter class credit hours: " $<TARGET_FILE:ketralis>
                 "'3' and the rest of this line go to the next questions" 1 "Math 3" John Smith 90 -99 5)
add_test(NAME corvalin/letter-told-on-terminal
         COMMAND Python3::Interpreter ${tools}/terminal/told_on_terminal.py
                 --after "What is the students grade for class no. 1: " $<TARGET_FILE:corvalin>
                 "'Ex' read as E: not a letter grade, 0 points" 1 Ann Lee 3 Ex -99 5)
set(told_on_terminal ketralis/unread-told-on-terminal corvalin/unread-told-on-terminal
    fennimar/unread-told-on-terminal corvalin/dropped-student-told-on-terminal
    fennimar/dropped-record-told-on-terminal ketralis/shared-line-told-on-terminal corvalin/letter-told-on-terminal)
set_tests_properties(${told_on_terminal} PROPERTIES LABELS terminal)
foreach(test ${told_on_terminal})
  posix_only(${test}
             "answers typed when /proc shows it reading the pseudo-terminal, the input ended by its end-of-input key")
endforeach()
