# A window run where no display answers (DISPLAY names one that is not there, no Wayland, SDL
# left to choose its driver) ends with status 1 and says there is no display.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=SDL_VIDEODRIVER --unset=WAYLAND_DISPLAY --unset=XDG_RUNTIME_DIR
          DISPLAY=:65000 ${APP} --window --script /dev/null --data-dir ${WORK}/data
  OUTPUT_QUIET ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 1 OR NOT log MATCHES "station-app: No display to open a window on")
  message(FATAL_ERROR "station-app ended with ${status} and did not say there is no display:\n${log}")
endif()
