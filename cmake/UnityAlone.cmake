# Files compiled on their own in a unity build (STATION_UNITY). None today: every file-local
# helper (anonymous namespace, file-scope `static`) has a name no other file of its library or
# test binary uses, and no file-scope `using namespace` makes a later file's name ambiguous, so any
# batch size works. A new clash shows as a "redefinition" or "ambiguous" error in CI's build
# (STATION_UNITY=1 scripts/test reproduces it): give the helper a name of its own (or use a
# shared one); listing the file here is the stopgap.
set(STATION_UNITY_ALONE
)
list(TRANSFORM STATION_UNITY_ALONE PREPEND "${CMAKE_SOURCE_DIR}/")
# Source properties belong to a folder: the libraries' (this one) and the tests'.
set(unity_dirs "${CMAKE_SOURCE_DIR}")
if(STATION_TESTS)
  list(APPEND unity_dirs "${CMAKE_SOURCE_DIR}/tests")
endif()
if(STATION_UNITY_ALONE)
  set_source_files_properties(${STATION_UNITY_ALONE} DIRECTORY ${unity_dirs} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()
