# Runs station-app twice on one fresh data directory: the first run must get through the
# tutorial to the front page, the second must not see the tutorial again.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(run first second)
  execute_process(
    COMMAND ${APP} --data-dir ${WORK}/data --set com.morlun.morlunnews.BreakingNewsAlertActive=true
            --script ${SCRIPTS}/${run}_launch.txt
    OUTPUT_VARIABLE dump ERROR_VARIABLE log RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the ${run} launch ended with ${status}:\n${log}")
  endif()
  foreach(expected "My News Feed" "BREAKING: Jefferson Avenue closed after gas leak")
    string(FIND "${dump}" "\"${expected}\"" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "after the ${run} launch the dump does not show \"${expected}\":\n${dump}")
    endif()
  endforeach()
  string(FIND "${dump}" "Build a playlist" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the tutorial is still on screen after the ${run} launch:\n${dump}")
  endif()
endforeach()
