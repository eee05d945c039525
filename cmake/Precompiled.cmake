# CI's cold build (STATION_PCH): the standard, JSON and test headers nearly every batch
# includes are parsed once into a precompiled header that every library, test binary and
# fuzz target reuses, instead of once a batch. Clang refuses a header precompiled at another
# optimisation level, so the product (the build's level) and the tests' own code (-O0, as in
# tests/CMakeLists.txt) each get one. Local builds and g++'s check go without: a missing
# include still fails there.
set(STATION_PCH_HEADERS
  <algorithm> <any> <array> <atomic> <charconv> <chrono> <cmath> <condition_variable>
  <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <deque> <filesystem> <fstream>
  <functional> <iterator> <limits> <map> <memory> <mutex> <optional> <set> <span>
  <sstream> <string> <string_view> <thread> <unordered_map> <utility> <variant> <vector>
  <nlohmann/json.hpp>)

# station_pch_donor(NAME [OPTIONS...] HEADERS...): an object library that only precompiles
# the headers, with the compile options its users have.
function(station_pch_donor name)
  cmake_parse_arguments(A "" "" "OPTIONS;HEADERS;LIBS" ${ARGN})
  set(source "${CMAKE_BINARY_DIR}/generated/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// Only carries the precompiled header.\n")
  add_library(${name} OBJECT "${source}")
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF)
  target_compile_options(${name} PRIVATE ${A_OPTIONS})
  target_link_libraries(${name} PRIVATE Threads::Threads ${A_LIBS})
  target_precompile_headers(${name} PRIVATE ${A_HEADERS})
endfunction()

if(STATION_PCH)
  # A header precompiled without POSIX threads does not serve a file compiled with them, and
  # only the areas whose packages ask for -pthread get it otherwise: everything gets it.
  add_compile_options(-pthread)
  station_pch_donor(station_pch OPTIONS ${STATION_FUZZ_COVERAGE} HEADERS ${STATION_PCH_HEADERS})
endif()

# station_use_pch(TARGET DONOR)
function(station_use_pch target donor)
  if(STATION_PCH)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endif()
endfunction()
