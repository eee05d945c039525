# One static library per area: every .cpp below the area's folder is part of it, so
# adding a file needs no edit here. Our own code builds with warnings as errors.
# g++ 12 reports false positives for these inside libstdc++ at -O2; they stay warnings.
set(STATION_WARNINGS -Wall -Wextra -Werror -Wno-missing-field-initializers
  $<$<CXX_COMPILER_ID:GNU>:-Wno-error=restrict -Wno-error=maybe-uninitialized -Wno-error=stringop-overflow
  -Wno-error=free-nonheap-object>)

# station_area(NAME DIR [DEPS ...] [PKG ...] [LIBS ...])
function(station_area name dir)
  cmake_parse_arguments(A "" "" "DEPS;PKG;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_compile_options(${name} PRIVATE ${STATION_WARNINGS})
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
