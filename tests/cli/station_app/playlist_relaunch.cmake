# Runs playlist_relaunch.txt on a data directory as a relaunch finds it: two stored playlist
# entries of Top Stories and one favourite section of Sports, whose feed does not carry them.
# The playlist must show both, and the stored playlist must still hold both at the end.
set(PLAYLIST_IDS 1002 1003)
set(EXTRA_SETS --set "com.morlun.morlunnews.FilteredSubcategoryIDs={\"31\":\"1\"}")
include(${CMAKE_CURRENT_LIST_DIR}/run_with_playlist.cmake)
string(JSON count LENGTH "${playlist}")
if(NOT count EQUAL 2)
  message(FATAL_ERROR "the stored playlist lost entries: ${playlist}")
endif()
