# One static library per area: every .cpp below the area's folder is part of it, so
# adding a file needs no edit here. Our own code builds with warnings as errors.
# g++ 12 reports false positives for these inside libstdc++ at -O2; they stay warnings.
set(STATION_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers
  $<$<CXX_COMPILER_ID:GNU>:-Wno-error=restrict -Wno-error=maybe-uninitialized -Wno-error=stringop-overflow
  -Wno-error=free-nonheap-object -Wno-error=array-bounds>)

# station_area(NAME DIR [DEPS ...] [PKG ...] [LIBS ...])
function(station_area name dir)
  cmake_parse_arguments(A "" "" "DEPS;PKG;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_compile_options(${name} PRIVATE ${STATION_WARNINGS} ${STATION_FUZZ_COVERAGE})
    station_use_pch(${name} station_pch)
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} "${CMAKE_SOURCE_DIR}/src" "${CMAKE_BINARY_DIR}/generated")
  target_link_libraries(${name} ${scope} ${A_DEPS} ${A_LIBS} Threads::Threads)
  foreach(pkg IN LISTS A_PKG)
    string(MAKE_C_IDENTIFIER "${pkg}" id)
    if(NOT TARGET PkgConfig::${id})
      pkg_check_modules(${id} REQUIRED IMPORTED_TARGET GLOBAL ${pkg})
    endif()
    target_link_libraries(${name} ${scope} PkgConfig::${id})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY STATION_AREAS ${name})
  set_property(GLOBAL PROPERTY STATION_AREA_DIR_${name} ${dir})
endfunction()

# station_link_included_areas(TARGET SOURCE): links TARGET to the areas whose headers SOURCE
# includes (each brings the areas it depends on), so a fuzz target or benchmark waits for
# and loads only the libraries it uses. Call it after every area is declared.
function(station_link_included_areas target source)
  file(STRINGS "${source}" includes REGEX "^#include \"")
  get_property(areas GLOBAL PROPERTY STATION_AREAS)
  set(used "")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "src/\\1" header "${line}")
    # The area with the longest folder holding the header (src/engine holds engine/...).
    set(best "")
    set(best_length 0)
    foreach(area IN LISTS areas)
      get_property(dir GLOBAL PROPERTY STATION_AREA_DIR_${area})
      string(LENGTH "${dir}/" length)
      string(FIND "${header}" "${dir}/" at)
      if(at EQUAL 0 AND length GREATER best_length)
        set(best ${area})
        set(best_length ${length})
      endif()
    endforeach()
    if(best)
      list(APPEND used ${best})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES used)
  if(NOT used)
    # A benchmark that drives the app as a process of its own links no area; it still reads
    # the build's paths.
    target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/src" "${CMAKE_BINARY_DIR}/generated")
    return()
  endif()
  target_link_libraries(${target} PRIVATE ${used})
endfunction()
