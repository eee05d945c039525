# Runs playlist_tutorial_relaunch.txt on a data directory as a relaunch finds it: two stored
# playlist entries of Top Stories, one favourite section of Sports, whose feed does not carry
# them, and the playlist's tutorial not seen yet.
set(PLAYLIST_IDS 1002 1003)
set(EXTRA_SETS --set "com.morlun.morlunnews.FilteredSubcategoryIDs={\"31\":\"1\"}"
               --set com.morlun.morlunnews.HasViewedTutorialPlaylist=false)
include(${CMAKE_CURRENT_LIST_DIR}/run_with_playlist.cmake)
