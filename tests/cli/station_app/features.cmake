# Runs the demo's features run (demo/scripts/features.txt) as scripts/demo does, with the
# weather overlays and the radar sites switched on: the operational radar site's tap draws
# its sweep over the map, the sweep's arm turns between two shots a second apart, and the
# radar requests were made (no "Empty URL string" in the log).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/build/demo-shots)
execute_process(
  COMMAND ${APP} --data-dir ${WORK}/data
          --set com.morlun.morlunnews.UserHasViewedTutorial=true
          --set "LocationServices.Position={\"latitude\":39.8,\"longitude\":-89.644}"
          --set "Overlays={\"Overlay4\":{\"IsTurnedOn\":true},\"Overlay2\":{\"IsTurnedOn\":true},\"Overlay7\":{\"IsTurnedOn\":true},\"Overlay27\":{\"IsTurnedOn\":true},\"Overlay10\":{\"IsTurnedOn\":true,\"SelectedCategories\":[0,1,2,3,4,5]},\"Overlay26\":{\"IsTurnedOn\":true}}"
          --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE dump ERROR_VARIABLE log RESULT_VARIABLE status)
file(WRITE ${WORK}/station-app.log "${log}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "station-app ended with ${status}:\n${log}")
endif()
foreach(unwanted "Empty URL string" "No radar metadata objects" "No radar data for parse")
  string(FIND "${log}" "${unwanted}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the log says \"${unwanted}\":\n${log}")
  endif()
endforeach()
set(shots ${WORK}/build/demo-shots)
foreach(shot 20-weather-radar-paused 21-radar-sweep 22-radar-sweep-a-second-later 23-storm-cell-callout)
  if(NOT EXISTS ${shots}/${shot}.png)
    message(FATAL_ERROR "no screenshot ${shot}.png")
  endif()
endforeach()

# The share of changed pixels between two shots in the ring from SITE_INNER to SITE_OUTER
# pixels around the site (SITE_X, SITE_Y).
function(changed_share first second out)
  execute_process(
    COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/shot_change.py ${shots}/${first}.png ${shots}/${second}.png
            ${SITE_X} ${SITE_Y} ${SITE_INNER} ${SITE_OUTER}
    OUTPUT_VARIABLE share ERROR_VARIABLE error RESULT_VARIABLE compared OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT compared EQUAL 0)
    message(FATAL_ERROR "could not compare ${first} and ${second}: ${error}")
  endif()
  set(${out} ${share} PARENT_SCOPE)
endfunction()
changed_share(20-weather-radar-paused 21-radar-sweep drawn)
changed_share(21-radar-sweep 22-radar-sweep-a-second-later turned)
message(STATUS "around the site: ${drawn} of the pixels changed by the sweep, ${turned} a second later")
if(drawn LESS ${MIN_DRAWN})
  message(FATAL_ERROR "the sweep is not drawn around the site: only ${drawn} of the pixels changed")
endif()
if(turned LESS ${MIN_TURNED})
  message(FATAL_ERROR "the arm did not turn in a second: only ${turned} of the pixels changed")
endif()
