# Included by the playlist scripts' checks: runs station-app on SCRIPT in a fresh WORK folder
# (its screenshots under WORK/build/demo-shots) with a stored playlist of the Top Stories
# articles PLAYLIST_IDS (a list), both tutorials seen and the --set words EXTRA_SETS (set
# later, so they may mark a tutorial unseen), fails when the run does, and leaves the output
# in `dump` and `log` and the stored playlist, read back from the user defaults, in `playlist`.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/build/demo-shots)
set(entries "")
foreach(id IN LISTS PLAYLIST_IDS)
  list(APPEND entries "{\"subcategory_id\":\"11\",\"date_added\":{\"$date\":1767607200},\"is_checked\":\"0\",\"article_id\":\"${id}\"}")
endforeach()
list(JOIN entries "," entries)
execute_process(
  COMMAND ${APP} --data-dir ${WORK}/data --set com.morlun.morlunnews.UserHasViewedTutorial=true
          --set com.morlun.morlunnews.HasViewedTutorialPlaylist=true
          ${EXTRA_SETS}
          --set "com.morlun.morlunnews.PlaylistArray=[${entries}]"
          --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE dump ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "station-app ended with ${status}:\n${log}")
endif()
file(READ ${WORK}/data/UserDefaults.json defaults)
string(JSON playlist GET "${defaults}" com.morlun.morlunnews.PlaylistArray)
