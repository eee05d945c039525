# The compass: a device with a heading (LocationServices.Heading 60) at a known position,
# whose user prefers the current position, shows the heading on the traffic screen's marker.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/build/demo-shots)
execute_process(
  COMMAND ${APP} --data-dir ${WORK}/data
          --set com.morlun.morlunnews.UserHasViewedTutorial=true
          --set isNOTVeryFirstRunKey=true
          --set "PreferredLocationKey=\"GPSLocationKey\""
          --set "LocationServices.AuthorizationStatus=\"authorizedWhenInUse\""
          --set "LocationServices.Position={\"latitude\":39.8,\"longitude\":-89.644}"
          --set LocationServices.Heading=60
          --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE dump ERROR_VARIABLE log RESULT_VARIABLE status)
file(WRITE ${WORK}/station-app.log "${log}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "station-app ended with ${status}:\n${log}")
endif()
if(NOT EXISTS ${WORK}/build/demo-shots/24-traffic-compass.png)
  message(FATAL_ERROR "no screenshot 24-traffic-compass.png")
endif()
string(FIND "${dump}" "Your location, heading 60°" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the traffic screen's marker shows no heading:\n${dump}")
endif()
