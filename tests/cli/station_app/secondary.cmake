# Runs the secondary screens' tour (demo/scripts/secondary.txt) in a fresh data directory:
# every screen it walks through shows, and the feedback it sends reaches the demo service.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/build/demo-shots)
execute_process(
  COMMAND ${APP} --data-dir ${WORK}/data --set com.morlun.morlunnews.UserHasViewedTutorial=true --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE dump ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "station-app ended with ${status}:\n${log}")
endif()
string(FIND "${log}" "Demo feedback service: feedback received" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the feedback never reached the demo service:\n${log}")
endif()
# The form reached through "Rate This App" after a rating sits under the status bar.
string(FIND "${dump}" "NavigationBar [0 20 375 44]" under)
string(FIND "${dump}" "NavigationBar [0 0 " hidden)
if(under EQUAL -1 OR NOT hidden EQUAL -1)
  message(FATAL_ERROR "the feedback form after a rating is not under the status bar:\n${dump}")
endif()
foreach(shot 20-news-team 21-news-team-member 22-recommended-apps 23-settings 24-about 25-feedback-toolkit
             25b-feedback-form-after-rating 27-feedback-sent 28-front-page-with-weather-alerts)
  if(NOT EXISTS ${WORK}/build/demo-shots/${shot}.png)
    message(FATAL_ERROR "no screenshot ${shot}.png")
  endif()
endforeach()
