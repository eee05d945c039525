# The movie picture in the video screen's player fills the player.
include(${CMAKE_CURRENT_LIST_DIR}/run_script.cmake)
string(REGEX MATCH "VideoPlayer \\[0 [0-9.]+ ([0-9.]+) ([0-9.]+)\\]\n *MPMovieView \\[([-0-9. ]+)\\]" found "${dump}")
if(NOT found)
  message(FATAL_ERROR "no movie picture in the video screen's player:\n${dump}")
endif()
if(NOT CMAKE_MATCH_3 STREQUAL "0 0 ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
  message(FATAL_ERROR "the picture [${CMAKE_MATCH_3}] does not fill its player (${CMAKE_MATCH_1} x ${CMAKE_MATCH_2}):\n${dump}")
endif()
