# Runs station-app on SCRIPT in a fresh WORK folder, as a user who has seen the tutorial,
# against the demo whose news service answers its pages of articles with the hostile reply
# REPLY; the script's own waits are the check.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${APP} --data-dir ${WORK}/data --set com.morlun.morlunnews.UserHasViewedTutorial=true
          --hostile news=${REPLY} --script ${SCRIPT}
  OUTPUT_VARIABLE dump ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "station-app ended with ${status}:\n${log}")
endif()
