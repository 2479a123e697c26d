# Writes SOURCE to OUTPUT as text for Windows: a manual page rendered by GROFF as plain text (no bold or
# underline by overstriking, and its hyphens, minus signs and quotes as the ASCII ones a user types, so that
# an option or a command copied from it works), or any other text as it is; with carriage return and line
# feed between lines, and in UTF-8 marked as such by a byte order mark when it is not plain ASCII, so that
# Notepad reads it right whatever the system's code page.
#   cmake [-D GROFF=groff] -D SOURCE=file -D OUTPUT=file -P windows-text.cmake
if(GROFF)
  execute_process(COMMAND ${GROFF} -man -Tutf8 -P-cbou ${SOURCE} OUTPUT_VARIABLE text ERROR_VARIABLE problems
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR problems)
    message(FATAL_ERROR "groff on ${SOURCE} (${status}): ${problems}")
  endif()
  foreach(pair IN ITEMS "‐;-" "−;-" "‘;'" "’;'" "“;\"" "”;\"")
    list(GET pair 0 typeset)
    list(GET pair 1 typed)
    string(REPLACE "${typeset}" "${typed}" text "${text}")
  endforeach()
else()
  file(READ ${SOURCE} text)
endif()
string(REPLACE "\n" "\r\n" text "${text}")
if(text MATCHES "[^\t\r\n -~]")
  string(ASCII 239 187 191 byte_order_mark)
  string(PREPEND text "${byte_order_mark}")
endif()
file(WRITE ${OUTPUT} "${text}")
