# The weather screen on the demo station: the first day tile is today's weekday in the
# place's zone (Springfield, taken as five hours behind UTC: the demo's day starts at 05:00
# UTC), not the device's nor UTC's, and the present's time is the town's. The tile shows the
# reply's day name, which the demo writes for the day it moved the recorded reply to (a
# Wednesday), not the recorded one. Each run begins at an instant of its own, on the app's
# clock and its demo station's alike: given with its offset (--now), and given as a local time
# of the run's zone (STATION_NOW, as a harness gives it to every run).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# check_first_day(NAME ENVIRONMENT TILE TIME OPTION...): a run with the environment setting
# and the options shows the tile TILE first and the present's time TIME (a pattern).
function(check_first_day name environment tile time)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${environment} ${APP} ${ARGN} --data-dir ${WORK}/${name}
      --set com.morlun.morlunnews.UserHasViewedTutorial=true --script ${SCRIPT}
    OUTPUT_VARIABLE dump ERROR_VARIABLE log RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: station-app ended with ${status}:\n${log}")
  endif()
  string(REGEX MATCH "\"(Mon|Tue|Wed|Thu|Fri|Sat|Sun)\"" first "${dump}")
  if(NOT first STREQUAL "\"${tile}\"")
    message(FATAL_ERROR "${name}: the first day tile reads ${first}, not the town's ${tile}:\n${dump}")
  endif()
  if(NOT dump MATCHES "\"${time}\"")
    message(FATAL_ERROR "${name}: the panel does not show the town's time ${time}:\n${dump}")
  endif()
endfunction()

# 03:30 UTC on Friday 18 December: Friday in Kolkata and in UTC, Thursday evening in the town.
check_first_day(kolkata "STATION_NOW=" Thu "Thursday 10:3[0-9] pm" --now 2026-12-18T03:30:00Z --zone Asia/Kolkata)
# Half past midnight in New York on 8 March, the night its clocks go forward: the town's Sunday.
check_first_day(new-york "STATION_NOW=2026-03-08T00:30" Sun "Sunday 12:3[0-9] am" --zone America/New_York)
