# Runs social_link_error.txt: its wait-fors find the failed page's note; the last dump shows
# the page's title, the social network's name, in the navigation bar.
include(${CMAKE_CURRENT_LIST_DIR}/run_script.cmake)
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
