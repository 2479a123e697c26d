# Writes SOURCE to OUTPUT as text with Windows' line breaks: a manual page rendered by GROFF as plain
# text (no bold or underline by overstriking), or any other text as it is.
#   cmake [-D GROFF=groff] -D SOURCE=file -D OUTPUT=file -P windows-text.cmake
if(GROFF)
  execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou ${SOURCE} OUTPUT_VARIABLE text ERROR_VARIABLE problems
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR problems)
    message(FATAL_ERROR "groff on ${SOURCE} (${status}): ${problems}")
  endif()
else()
  file(READ ${SOURCE} text)
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUTPUT} "${text}")
