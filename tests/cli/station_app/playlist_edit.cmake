# Runs the playlist editing script (playlist_edit.txt) on three saved front-page articles: the
# two rows it deletes leave the stored playlist, and the side menu takes the user off it.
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
string(FIND "${dump}" "PlaylistArticleTableViewCell" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "the side menu did not take the user off the playlist:\n${dump}")
endif()
file(READ ${WORK}/data/UserDefaults.json defaults)
string(JSON playlist GET "${defaults}" com.morlun.morlunnews.PlaylistArray)
string(JSON count LENGTH "${playlist}")
if(NOT count EQUAL 1)
  message(FATAL_ERROR "two of three rows were deleted, yet the stored playlist is: ${playlist}")
endif()
string(JSON kept GET "${playlist}" 0 article_id)
if(NOT kept STREQUAL "1004")
  message(FATAL_ERROR "the wrong rows were deleted: ${playlist}")
endif()
foreach(shot playlist-01-list playlist-02-swiped playlist-03-checked playlist-04-after-edit playlist-05-left)
  if(NOT EXISTS ${WORK}/build/demo-shots/${shot}.png)
    message(FATAL_ERROR "no screenshot ${shot}.png")
  endif()
endforeach()
