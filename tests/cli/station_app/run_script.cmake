# Included by the checks of runner scripts: runs station-app on SCRIPT in a fresh WORK folder as
# a user who has seen the tutorial, fails when the run does, and leaves what it printed in
# `dump` (standard output) and `log` (standard error), also written to WORK/dump.txt and log.txt.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${APP} --data-dir ${WORK}/data --set com.morlun.morlunnews.UserHasViewedTutorial=true --script ${SCRIPT}
  OUTPUT_VARIABLE dump ERROR_VARIABLE log RESULT_VARIABLE status)
# Kept beside the data folder: a failure's message shows the log only, the dump shows the screens.
file(WRITE ${WORK}/dump.txt "${dump}")
file(WRITE ${WORK}/log.txt "${log}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "station-app ended with ${status}:\n${log}")
endif()
