# Runs back_at_any_moment.txt: its wait-fors fail when a back tap or a choice left the window
# without a screen; the last dump, after the video screens closed, shows the front page.
include(${CMAKE_CURRENT_LIST_DIR}/run_script.cmake)
string(FIND "${dump}" "\"Water main break closes part of Jefferson Avenue\"" front)
if(front EQUAL -1)
  message(FATAL_ERROR "the window does not end on the front page:\n${dump}")
endif()
