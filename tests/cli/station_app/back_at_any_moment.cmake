# Runs back_at_any_moment.txt: its wait-fors fail when a back tap or a choice left the window
# without a screen; the last dump, after the video screens closed, shows the front page.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${APP} --data-dir ${WORK}/data --set com.morlun.morlunnews.UserHasViewedTutorial=true --script ${SCRIPT}
  OUTPUT_VARIABLE dump ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "station-app ended with ${status}:\n${log}")
endif()
string(FIND "${dump}" "\"Water main break closes part of Jefferson Avenue\"" front)
if(front EQUAL -1)
  message(FATAL_ERROR "the window does not end on the front page:\n${dump}")
endif()
