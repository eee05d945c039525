# End to end: station-app on the demo station runs a script; its dumps show the front page and the side menu.
add_test(NAME station_app_demo_tour
  COMMAND ${CMAKE_COMMAND}
    -DAPP=$<TARGET_FILE:station-app>
    -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/tour.txt
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/station_app_tour
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/check.cmake)
set_tests_properties(station_app_demo_tour PROPERTIES TIMEOUT 120)

# A first launch from an empty data directory reaches the front page through the tutorial.
add_test(NAME station_app_first_launch
  COMMAND ${CMAKE_COMMAND}
    -DAPP=$<TARGET_FILE:station-app>
    -DSCRIPTS=${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/station_app_first_launch
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/first_launch.cmake)
set_tests_properties(station_app_first_launch PROPERTIES TIMEOUT 180)

# The app in a desktop window under a private Xvfb, clicked and closed with xdotool.
add_test(NAME station_app_window
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/window.sh $<TARGET_FILE:station-app>
    ${CMAKE_CURRENT_BINARY_DIR}/station_app_window)
set_tests_properties(station_app_window PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77
  ENVIRONMENT "${STATION_NO_LEAK_CHECK}")

# The side menu's secondary screens: news team, member page, recommended apps, settings,
# about and the feedback toolkit, whose form reaches the demo feedback service; the
# weather-alerts switch brings the storm warning to the front page.
add_test(NAME station_app_secondary_tour
  COMMAND ${CMAKE_COMMAND}
    -DAPP=$<TARGET_FILE:station-app>
    -DSCRIPT=${CMAKE_SOURCE_DIR}/demo/scripts/secondary.txt
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/station_app_secondary_tour
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/secondary.cmake)
set_tests_properties(station_app_secondary_tour PROPERTIES TIMEOUT 180)

# The playlist edited as a viewer does it: a swipe and the edit mode's trash delete rows from
# the stored playlist, and the side menu's button, back after edit mode, leaves the playlist.
add_test(NAME station_app_playlist_edit
  COMMAND ${CMAKE_COMMAND}
    -DAPP=$<TARGET_FILE:station-app>
    -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/playlist_edit.txt
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/station_app_playlist_edit
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/playlist_edit.cmake)
set_tests_properties(station_app_playlist_edit PROPERTIES TIMEOUT 180)

# The video tour of the demo: a clip between its ads, the live stream and the playlist.
add_test(NAME station_app_video_tour
  COMMAND ${CMAKE_COMMAND}
    -DAPP=$<TARGET_FILE:station-app>
    -DSCRIPT=${CMAKE_SOURCE_DIR}/demo/scripts/video.txt
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/station_app_video_tour
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/video.cmake)
set_tests_properties(station_app_video_tour PROPERTIES TIMEOUT 180)
