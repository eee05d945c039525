# Runs station-app on a script whose own lines (wait-for, check) are the test: it passes when
# the script runs to its end.
include(${CMAKE_CURRENT_LIST_DIR}/run_script.cmake)
