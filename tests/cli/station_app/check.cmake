# Runs station-app with a script in a fresh data directory and checks its dump.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${APP} --data-dir ${WORK}/data --set com.morlun.morlunnews.UserHasViewedTutorial=true
          --set com.morlun.morlunnews.BreakingNewsAlertActive=true --script ${SCRIPT}
  OUTPUT_VARIABLE dump ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "station-app ended with ${status}:\n${log}")
endif()
# The front page: the breaking-news alert row and the lead row (the newest article).
foreach(expected "BREAKING: Jefferson Avenue closed after gas leak" "Water main break closes part of Jefferson Avenue"
                 "My News Feed" "Weather" "Traffic" "Top Stories" "Community" "Sports" "Meet the Team" "Recommended Apps"
                 "All Top Stories" "Local News" "Politics")
  string(FIND "${dump}" "\"${expected}\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the dump does not show \"${expected}\":\n${dump}")
  endif()
endforeach()
string(FIND "${dump}" "Winter storm warning" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "weather alerts are switched off, yet the front page shows one:\n${dump}")
endif()
string(FIND "${dump}" "\"Alerts\"" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the alerts item must not be a menu row:\n${dump}")
endif()
