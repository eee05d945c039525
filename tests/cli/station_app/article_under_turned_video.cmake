# No view of the article screen is wider than the portrait window once the turned video is
# left: the pages the pager made meanwhile once kept the landscape width they were made at.
include(${CMAKE_CURRENT_LIST_DIR}/run_script.cmake)
string(REGEX MATCHALL "[A-Za-z]+ \\[[-0-9.]+ [-0-9.]+ [-0-9.]+ [-0-9.]+\\]" lines "${dump}")
foreach(line IN LISTS lines)
  string(REGEX MATCH "\\[[-0-9.]+ [-0-9.]+ ([-0-9.]+)" frame "${line}")
  string(REGEX REPLACE "\\..*" "" width "${CMAKE_MATCH_1}")
  if(width GREATER 375)
    message(FATAL_ERROR "a view is wider than the portrait window: ${line}\n${dump}")
  endif()
endforeach()
