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

# A launch into Weather on a station whose weather services cannot be reached: the script
# answers the engine's Quit/Retry alert from inside the alert's own loop and the run ends
# with status 0.
add_test(NAME station_app_unreachable_weather
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/unreachable_weather.sh $<TARGET_FILE:station-app>
    $<TARGET_FILE:demo-service> ${CMAKE_CURRENT_BINARY_DIR}/station_app_unreachable_weather)
set_tests_properties(station_app_unreachable_weather PROPERTIES TIMEOUT 360)

# The weather screen's first day tile names today, whatever the recorded reply called it.
add_test(NAME station_app_weather_days
  COMMAND ${CMAKE_COMMAND}
    -DAPP=$<TARGET_FILE:station-app>
    -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/weather_days.txt
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/station_app_weather_days
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cli/station_app/weather_days.cmake)
set_tests_properties(station_app_weather_days PROPERTIES TIMEOUT 180)
