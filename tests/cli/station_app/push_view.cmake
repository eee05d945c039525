# Runs push_view.txt as run_script.cmake does, in the work folder, where it finds the payloads
# of an article push and a weather push it delivers; the playlist's tutorial is not seen yet.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/article-push.json [=[
{"aps": {"alert": "Maple Street bridge reopens"},
 "data": {"notification_type": "article", "article_id": "1001", "category_id": "11"}}
]=])
file(WRITE ${WORK}/weather-push.json [=[
{"aps": {"alert": "Storm warning"}, "data": {"notification_type": "weather"}}
]=])
execute_process(
  COMMAND ${APP} --data-dir ${WORK}/data --set com.morlun.morlunnews.UserHasViewedTutorial=true --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}
  OUTPUT_VARIABLE dump ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "station-app ended with ${status}:\n${log}")
endif()
