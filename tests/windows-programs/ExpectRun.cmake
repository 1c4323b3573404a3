# cmake -DCOMMAND=a;b;c -DEXIT_CODE=n -DOUTPUT=text -P ExpectRun.cmake
# Runs COMMAND and fails unless it exits with EXIT_CODE and its output (stdout and stderr together)
# holds OUTPUT word for word.
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 120)
string(FIND "${out}" "${OUTPUT}" found)
if(NOT code STREQUAL EXIT_CODE OR found EQUAL -1)
  message(FATAL_ERROR "expected exit ${EXIT_CODE} and the text\n${OUTPUT}\ngot exit ${code} and\n${out}")
endif()
message(STATUS "exit ${code}:\n${out}")
