# Runs the video tour (demo/scripts/video.txt) in a fresh data directory: the video screen with
# its ads, the live stream and the playlist all show, and the script ends well.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/build/demo-shots)
execute_process(
  COMMAND ${APP} --data-dir ${WORK}/data --set com.morlun.morlunnews.UserHasViewedTutorial=true
          --set com.morlun.morlunnews.HasViewedTutorialPlaylist=true --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE dump ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "station-app ended with ${status}:\n${log}")
endif()
foreach(shot video-01-preroll video-02-clip video-02-clip-landscape video-03-postroll video-04-live video-05-playlist)
  if(NOT EXISTS ${WORK}/build/demo-shots/${shot}.png)
    message(FATAL_ERROR "no screenshot ${shot}.png")
  endif()
endforeach()
