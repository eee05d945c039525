# The weather screen writes its dates in the device's locale: run once with LANG=de_DE.UTF-8
# and once with LANG=en_US.UTF-8 (LC_ALL and LC_TIME cleared, so LANG decides), and the same
# screens show German and English day and month names.
file(REMOVE_RECURSE ${WORK})
set(german "Montag|Dienstag|Mittwoch|Donnerstag|Freitag|Samstag|Sonntag")
set(english "Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday")
foreach(run "de_DE.UTF-8" "en_US.UTF-8")
  file(MAKE_DIRECTORY ${WORK}/${run})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=LC_ALL --unset=LC_TIME LANG=${run}
            ${APP} --data-dir ${WORK}/${run}/data --set com.morlun.morlunnews.UserHasViewedTutorial=true
            --script ${SCRIPT}
    WORKING_DIRECTORY ${WORK}/${run}
    OUTPUT_VARIABLE dump ERROR_VARIABLE log RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "station-app (LANG=${run}) ended with ${status}:\n${log}")
  endif()
  if(run MATCHES "^de")
    set(wanted "${german}")
    set(unwanted "${english}")
  else()
    set(wanted "${english}")
    set(unwanted "${german}")
  endif()
  # Both dumps (the conditions and a later day) name a day in the run's language.
  string(REGEX MATCHALL "\"(${wanted})[ ,][^\"]*\"" named "${dump}")
  list(LENGTH named count)
  if(count LESS 2)
    message(FATAL_ERROR "LANG=${run}: the weather screen's dates are not in its language:\n${dump}")
  endif()
  if(dump MATCHES "\"(${unwanted})[ ,]")
    message(FATAL_ERROR "LANG=${run}: a date in the other language:\n${dump}")
  endif()
endforeach()
