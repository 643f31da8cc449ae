# Helpers shared by every folder's CMakeLists.
#
# Installation layout, built in place under ${CORVANE_DIST}:
#   <dist>/               program folder: Harrowport, Upcrane, platform libraries
#   <dist>/Modules/       Keelhub and the portal modules
#   <dist>/AppComs/       configuration; sub-application modules below it
#   <dist>/Log, <dist>/Data
set(CORVANE_DIST ${CMAKE_BINARY_DIR}/dist CACHE INTERNAL "")
set(CORVANE_TEST_BIN ${CMAKE_BINARY_DIR}/tests-bin CACHE INTERNAL "")

# Modules are found by file name at run time; they find the platform
# libraries beside the program through a relative search path.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_SKIP_BUILD_RPATH OFF)

add_compile_options(-Wall -Wextra -Wno-unused-parameter)
# Each library binds its own routines first, as a Windows module does; two
# modules may export a routine of the same name.
add_link_options(-Wl,-Bsymbolic-functions -Wl,--no-undefined)

set(CORVANE_PCH_STD <string> <string_view> <vector> <map> <unordered_map> <memory>
    <functional> <algorithm> <optional> <mutex> <cstdint> <cstring>)

# corvane_library(<target> [OUTPUT_DIR <sub-folder of dist>] [FILE_NAME <name>]
#                 [DIRS <dir>...] [SOURCES <file>...] [LIBS <lib>...] [QT])
# Builds a shared library from every .cpp of DIRS (non-recursive; tests/ and
# bench/ are never part of it). FILE_NAME is the file name without ".so";
# modules keep their product names (Keelhub.so) so they can be loaded by name.
function(corvane_library target)
  cmake_parse_arguments(A "QT;STATIC" "OUTPUT_DIR;FILE_NAME" "DIRS;SOURCES;LIBS" ${ARGN})
  set(srcs ${A_SOURCES})
  if(NOT A_DIRS AND NOT A_SOURCES)
    set(A_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  foreach(d ${A_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.c)
    list(APPEND srcs ${found})
  endforeach()
  if(A_STATIC)
    add_library(${target} STATIC ${srcs})
  else()
    add_library(${target} SHARED ${srcs})
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  if(A_LIBS)
    target_link_libraries(${target} PUBLIC ${A_LIBS})
  endif()
  set(outdir ${CORVANE_DIST})
  if(A_OUTPUT_DIR)
    set(outdir ${CORVANE_DIST}/${A_OUTPUT_DIR})
  endif()
  set_target_properties(${target} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${outdir}
    BUILD_RPATH "$ORIGIN;$ORIGIN/..;$ORIGIN/../..;$ORIGIN/../../..;${CORVANE_DIST}")
  if(A_FILE_NAME)
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME ${A_FILE_NAME})
  endif()
  if(A_QT)
    corvane_use_qt(${target})
  endif()
  target_precompile_headers(${target} PRIVATE ${CORVANE_PCH_STD})
endfunction()

# corvane_program(<target> [FILE_NAME <name>] SOURCES/DIRS ... LIBS ... [QT])
function(corvane_program target)
  cmake_parse_arguments(A "QT" "FILE_NAME" "DIRS;SOURCES;LIBS" ${ARGN})
  set(srcs ${A_SOURCES})
  foreach(d ${A_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  add_executable(${target} ${srcs})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${A_LIBS})
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CORVANE_DIST}
    BUILD_RPATH "$ORIGIN"
    ENABLE_EXPORTS ON)   # modules call back into the program's exports
  if(A_FILE_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${A_FILE_NAME})
  endif()
  if(A_QT)
    corvane_use_qt(${target})
  endif()
  target_precompile_headers(${target} PRIVATE ${CORVANE_PCH_STD})
endfunction()

# corvane_test(<target> [DIRS <dir>...] [SOURCES ...] LIBS ... [QT])
# One test executable per area; every .cpp of DIRS is a test source.
# Tests run with the offscreen Qt platform; testkit::DistDir() gives them the
# installation folder (CORVANE_DIST when set, else this build's).
function(corvane_test target)
  if(NOT CORVANE_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "QT" "" "DIRS;SOURCES;LIBS;DEPENDS" ${ARGN})
  set(srcs ${A_SOURCES})
  if(NOT A_DIRS AND NOT A_SOURCES)
    set(A_DIRS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  endif()
  foreach(d ${A_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  add_executable(${target} ${srcs})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  if(A_QT)
    target_link_libraries(${target} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock corvane_qt_test_main)
  else()
    target_link_libraries(${target} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock corvane_test_main)
  endif()
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CORVANE_TEST_BIN}
    BUILD_RPATH "${CORVANE_DIST}")
  if(A_DEPENDS)
    add_dependencies(${target} ${A_DEPENDS})
  endif()
  if(A_QT)
    corvane_use_qt(${target})
  endif()
  target_precompile_headers(${target} PRIVATE ${CORVANE_PCH_STD} <gtest/gtest.h>)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 300)
endfunction()

# Qt 6 Widgets (and what forms need); found once, on first use.
macro(corvane_find_qt)
  if(NOT Qt6_FOUND)
    find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport Svg)
  endif()
endmacro()

function(corvane_use_qt target)
  corvane_find_qt()
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
  target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Svg)
endfunction()
