# Runs the playlist reorder script (playlist_reorder.txt) on three saved front-page articles:
# the row it holds and drags up a row is stored first.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/build/demo-shots)
set(entry "{\"subcategory_id\":\"11\",\"date_added\":{\"$date\":1767607200},\"is_checked\":\"0\",\"article_id\"")
execute_process(
  COMMAND ${APP} --data-dir ${WORK}/data --set com.morlun.morlunnews.UserHasViewedTutorial=true
          --set com.morlun.morlunnews.HasViewedTutorialPlaylist=true
          --set "com.morlun.morlunnews.PlaylistArray=[${entry}:\"1002\"},${entry}:\"1003\"},${entry}:\"1004\"}]"
          --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE dump ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "station-app ended with ${status}:\n${log}")
endif()
file(READ ${WORK}/data/UserDefaults.json defaults)
string(JSON playlist GET "${defaults}" com.morlun.morlunnews.PlaylistArray)
set(order "")
foreach(index 0 1 2)
  string(JSON id GET "${playlist}" ${index} article_id)
  list(APPEND order ${id})
endforeach()
if(NOT order STREQUAL "1003;1002;1004")
  message(FATAL_ERROR "the held row did not move up a place; the stored order is ${order}")
endif()
if(NOT EXISTS ${WORK}/build/demo-shots/playlist-reordered.png)
  message(FATAL_ERROR "no screenshot playlist-reordered.png")
endif()
