# Runs social_link_error.txt: its wait-fors find the failed page's note; the last dump shows
# the page's title, the social network's name, in the navigation bar.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${APP} --data-dir ${WORK}/data --set com.morlun.morlunnews.UserHasViewedTutorial=true --script ${SCRIPT}
  OUTPUT_VARIABLE dump ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "station-app ended with ${status}:\n${log}")
endif()
string(FIND "${dump}" "NavigationBar [" bar)
if(bar EQUAL -1)
  message(FATAL_ERROR "no navigation bar on the page:\n${dump}")
endif()
# The bar and what the dump lists after it: its buttons and its title.
string(SUBSTRING "${dump}" ${bar} -1 bar_and_after)
string(FIND "${bar_and_after}" "\"Facebook\"" title)
if(title EQUAL -1)
  message(FATAL_ERROR "the failed page is not titled by its network:\n${dump}")
endif()
