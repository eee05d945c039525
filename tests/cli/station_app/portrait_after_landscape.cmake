# The screen after the turn back to portrait: no view a user sees reaches past the window's
# right edge (the tab row and the banner kept their landscape frames: 667 wide, and centred on 667).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${APP} --data-dir ${WORK}/data --set com.morlun.morlunnews.UserHasViewedTutorial=true --script ${SCRIPT}
  OUTPUT_VARIABLE dump ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "station-app ended with ${status}:\n${log}")
endif()
string(REGEX MATCHALL "(View|BannerView) \\[[-0-9.]+ [-0-9.]+ [-0-9.]+ [-0-9.]+\\]\n" lines "${dump}")
foreach(line IN LISTS lines)
  string(REGEX MATCH "\\[([-0-9.]+) [-0-9.]+ ([-0-9.]+)" frame "${line}")
  set(x ${CMAKE_MATCH_1})
  set(width ${CMAKE_MATCH_2})
  string(REGEX REPLACE "\\..*" "" x "${x}")
  string(REGEX REPLACE "\\..*" "" width "${width}")
  math(EXPR right "${x} + ${width}")
  if(right GREATER 375)
    message(FATAL_ERROR "a view reaches past the portrait window (right edge ${right}): ${line}\n${dump}")
  endif()
endforeach()
