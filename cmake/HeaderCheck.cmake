# STATION_HEADER_CHECK: every header of ours compiles on its own. A header that compiles only
# because each file including it included something else first breaks the next file that
# includes it alone, and neither a unity batch nor a file that includes it second shows that.
# Each header gets a generated source that includes it alone (twice: its guard must hold),
# compiled with the include paths and packages of the library or test binary it belongs to.
# CI compiles them with g++'s front end only (scripts/test, STATION_SYNTAX_ONLY).

# station_header_check(NAME HEADERS ROOT [LIBS...]): the object library NAME compiles one
# generated source per header, including it as the code does (by its path below ROOT).
function(station_header_check name headers root)
  set(sources "")
  foreach(header IN LISTS headers)
    file(RELATIVE_PATH included "${root}" "${header}")
    file(RELATIVE_PATH rel "${CMAKE_SOURCE_DIR}" "${header}")
    set(source "${CMAKE_BINARY_DIR}/header-check/${rel}.cpp")
    file(CONFIGURE OUTPUT "${source}" CONTENT "#include \"${included}\"\n#include \"${included}\"\n")
    list(APPEND sources "${source}")
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${name} OBJECT ${sources})
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  target_include_directories(${name} PRIVATE "${root}")
  target_compile_options(${name} PRIVATE ${STATION_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()

# The product's headers, each with its area's library.
get_property(areas GLOBAL PROPERTY STATION_AREAS)
foreach(area IN LISTS areas)
  get_property(dir GLOBAL PROPERTY STATION_AREA_DIR_${area})
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.hpp")
  station_header_check(header_check_${area} "${headers}" "${CMAKE_SOURCE_DIR}/src" ${area})
endforeach()

if(STATION_TESTS)
  # The tests' shared helpers; the golden-image check needs the UI toolkit.
  set(support "${CMAKE_SOURCE_DIR}/tests/support")
  file(GLOB support_headers CONFIGURE_DEPENDS "${support}/*.hpp")
  list(FILTER support_headers EXCLUDE REGEX "/Golden\\.hpp$")
  station_header_check(header_check_test_support "${support_headers}" "${CMAKE_SOURCE_DIR}/tests" test_support)
  station_header_check(header_check_test_golden "${support}/Golden.hpp" "${CMAKE_SOURCE_DIR}/tests" test_golden)
  # An area's test headers, with what its test binary links.
  foreach(area IN LISTS areas)
    if(NOT TARGET test_${area})
      continue()
    endif()
    get_property(dir GLOBAL PROPERTY STATION_AREA_DIR_${area})
    string(REGEX REPLACE "^src/" "" rel "${dir}")
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${rel}/*.hpp")
    get_target_property(libs test_${area} LINK_LIBRARIES)
    # test_support brings gtest; gtest's own targets are known only below tests/.
    list(FILTER libs EXCLUDE REGEX "^GTest::")
    station_header_check(header_check_test_${area} "${headers}" "${CMAKE_SOURCE_DIR}/tests" ${libs})
  endforeach()
endif()

# The fuzz targets' and benchmarks' own headers, with the areas they include.
foreach(folder IN ITEMS fuzz bench)
  file(GLOB headers CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.hpp")
  foreach(header IN LISTS headers)
    get_filename_component(stem "${header}" NAME_WE)
    station_header_check(header_check_${folder}_${stem} "${header}" "${CMAKE_SOURCE_DIR}/${folder}")
    if(TARGET header_check_${folder}_${stem})
      station_link_included_areas(header_check_${folder}_${stem} "${header}")
    endif()
  endforeach()
endforeach()
