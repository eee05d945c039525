# The runner opens the promotions toolkit's screens (tests/cli/station_app/promo.txt): the
# promotion's page loads with its tracking parameters, and the push preferences show the
# demo's tree with the subscriber's values.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${APP} --data-dir ${WORK}/data --set com.morlun.morlunnews.UserHasViewedTutorial=true --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE dump ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "station-app ended with ${status}:\n${log}")
endif()
foreach(shot promo-page promo-push-preferences promo-push-preferences-expanded)
  if(NOT EXISTS ${WORK}/${shot}.png)
    message(FATAL_ERROR "no screenshot ${shot}.png")
  endif()
endforeach()

# A promotion the toolkit's service does not offer fails the line, saying which there are.
file(WRITE ${WORK}/unknown.txt "wait-for \"My News Feed\" 60\npromo page no-such-promo\nquit\n")
execute_process(
  COMMAND ${APP} --data-dir ${WORK}/data --script ${WORK}/unknown.txt
  WORKING_DIRECTORY ${WORK}
  OUTPUT_QUIET ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 1 OR NOT log MATCHES "line 2: promo: no promotion \"no-such-promo\" \\(there are: [^)]*spring-festival")
  message(FATAL_ERROR "an unknown promotion did not fail its line (status ${status}):\n${log}")
endif()
