# After the video screen closed, no movie picture is left on the window.
include(${CMAKE_CURRENT_LIST_DIR}/run_script.cmake)
if(dump MATCHES "MPMovieView")
  message(FATAL_ERROR "a movie picture is left on the window:\n${dump}")
endif()
