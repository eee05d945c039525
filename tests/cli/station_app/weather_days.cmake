# The weather screen on the demo station: the first day tile is today's weekday in the
# place's zone (Springfield, taken as five hours behind UTC: the demo's day starts at 05:00
# UTC). The tile shows the reply's day name, which the demo writes for the day it moved the
# recorded reply to, not the recorded one.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
string(TIMESTAMP before "%s" UTC)
execute_process(
  COMMAND ${APP} --data-dir ${WORK}/data --set com.morlun.morlunnews.UserHasViewedTutorial=true --script ${SCRIPT}
  OUTPUT_VARIABLE dump ERROR_VARIABLE log RESULT_VARIABLE status)
string(TIMESTAMP after "%s" UTC)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "station-app ended with ${status}:\n${log}")
endif()
set(names Thu Fri Sat Sun Mon Tue Wed)  # 1 January 1970 was a Thursday
set(expected "")
foreach(stamp ${before} ${after})
  math(EXPR day "((${stamp} - 5 * 3600) / 86400) % 7")
  list(GET names ${day} name)
  list(APPEND expected ${name})
endforeach()
string(REGEX MATCH "\"(Mon|Tue|Wed|Thu|Fri|Sat|Sun)\"" first "${dump}")
string(REPLACE "\"" "" first "${first}")
list(FIND expected "${first}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the first day tile reads \"${first}\", not today (${expected}):\n${dump}")
endif()
