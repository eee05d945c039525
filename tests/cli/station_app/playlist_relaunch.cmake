# Runs playlist_relaunch.txt on a data directory as a relaunch finds it: two stored playlist
# entries of Top Stories and one favourite section of Sports, whose feed does not carry them.
# The playlist must show both, and the stored playlist must still hold both at the end.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/build/demo-shots)
set(entry "{\"subcategory_id\":\"11\",\"date_added\":{\"$date\":1767607200},\"is_checked\":\"0\",\"article_id\"")
execute_process(
  COMMAND ${APP} --data-dir ${WORK}/data --set com.morlun.morlunnews.UserHasViewedTutorial=true
          --set com.morlun.morlunnews.HasViewedTutorialPlaylist=true
          --set "com.morlun.morlunnews.FilteredSubcategoryIDs={\"31\":\"1\"}"
          --set "com.morlun.morlunnews.PlaylistArray=[${entry}:\"1002\"},${entry}:\"1003\"}]"
          --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE dump ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "station-app ended with ${status}:\n${log}")
endif()
file(READ ${WORK}/data/UserDefaults.json defaults)
string(JSON playlist GET "${defaults}" com.morlun.morlunnews.PlaylistArray)
string(JSON count LENGTH "${playlist}")
if(NOT count EQUAL 2)
  message(FATAL_ERROR "the stored playlist lost entries: ${playlist}")
endif()
