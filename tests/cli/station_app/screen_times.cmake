# Runs scripts/screen-times on the runner under test: its scripts reach every screen (and each
# map as the first of a run), and the table has a row for each of the scripts' `drawn` lines.
# Times are the table's business, not the test's.
file(GLOB scripts ${SCRIPTS_DIR}/screen-times*.txt)
set(expected 0)
foreach(script ${scripts})
  file(STRINGS ${script} drawn_lines REGEX "^drawn ")
  list(LENGTH drawn_lines count)
  math(EXPR expected "${expected} + ${count}")
endforeach()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env STATION_APP=${APP} ${PYTHON} ${SCREEN_TIMES}
  OUTPUT_VARIABLE table ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "scripts/screen-times ended with ${status}:\n${log}\n${table}")
endif()
string(REGEX MATCHALL "\n[^\n]+ [0-9]+ ms +<= [0-9]+ ms +(yes|NO)" rows "${table}")
list(LENGTH rows count)
if(NOT count EQUAL expected)
  message(FATAL_ERROR "${count} rows for the script's ${expected} drawn lines:\n${table}")
endif()
