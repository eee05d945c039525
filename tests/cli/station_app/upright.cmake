# No view of the screen is wider than the portrait window once the app is upright again: a
# screen made while a page lay on its side once kept the landscape width it was made at (an
# article's pages under its turned video, the playlist's tutorial over a turned page).
include(${CMAKE_CURRENT_LIST_DIR}/run_script.cmake)
string(REGEX MATCHALL "[A-Za-z]+ \\[[-0-9.]+ [-0-9.]+ [-0-9.]+ [-0-9.]+\\]" lines "${dump}")
foreach(line IN LISTS lines)
  string(REGEX MATCH "\\[[-0-9.]+ [-0-9.]+ ([-0-9.]+)" frame "${line}")
  string(REGEX REPLACE "\\..*" "" width "${CMAKE_MATCH_1}")
  if(width GREATER 375)
    message(FATAL_ERROR "a view is wider than the portrait window: ${line}\n${dump}")
  endif()
endforeach()
