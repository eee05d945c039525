# Runs the check script CHECK with WORK, its work folder (a folder of the build), moved to the
# folder of the same name under $ENV{STATION_TEST_WORK_ROOT} when that is set: the runner tests
# registered as CMake checks go through here, so that runs of them at once each have folders
# of their own (scripts/clock-runs runs several instants of every test side by side).
if(NOT "$ENV{STATION_TEST_WORK_ROOT}" STREQUAL "")
  get_filename_component(name "${WORK}" NAME)
  set(WORK "$ENV{STATION_TEST_WORK_ROOT}/${name}")
endif()
include(${CHECK})
