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

# Precompiled headers: one per kind of target, shared (REUSE_FROM) by every
# target of that kind, instead of one copy of the same headers per target.
# A precompiled header only serves units compiled with the same code
# generation flags, so the kind is: library (-fPIC) or program (-fPIE), Qt or
# not, test (gtest) or not, symbol visibility and other non-warning options;
# a kind with only a few units gets none. Kinds are found once the whole
# tree is configured, when every target's flags are final. Each kind's
# header is built by a small target of its own (corvane_pch_<n>) that depends
# on nothing, so sharing it adds no cycle between libraries. A target that names headers of its own keeps its own.
set(CORVANE_PCH_STD <string> <string_view> <vector> <map> <unordered_map> <memory>
    <functional> <algorithm> <optional> <mutex> <cstdint> <cstring>)
set(CORVANE_PCH_QT <QWidget> <QPainter> <QImage> <QTimer> <QPointer> <QEvent> <QTextEdit>)
set(CORVANE_PCH_TEST <gtest/gtest.h>)

# corvane_share_pch(<target> [TEST]): the target takes its kind's header.
function(corvane_share_pch target)
  set_property(GLOBAL APPEND PROPERTY CORVANE_PCH_TARGETS ${target})
  if("TEST" IN_LIST ARGN)
    set_property(TARGET ${target} PROPERTY CORVANE_PCH_TEST ON)
  endif()
endfunction()

# corvane_moc_empty(<target> <out>): <out> is ON when none of the headers
# AUTOMOC looks at (those beside the target's sources, of the same name)
# declares a class for moc. Such a target's mocs_compilation.cpp holds no
# code, and loading the Qt precompiled header for it costs seconds; should a
# class for moc appear there later, the file still compiles, without it.
function(corvane_moc_empty target out)
  get_target_property(dir ${target} SOURCE_DIR)
  get_target_property(srcs ${target} SOURCES)
  foreach(s ${srcs})
    if(s MATCHES "\\$<")   # objects of another target, moc'ed there
      continue()
    endif()
    if(NOT IS_ABSOLUTE ${s})
      set(s ${dir}/${s})
    endif()
    get_filename_component(d ${s} DIRECTORY)
    get_filename_component(base ${s} NAME_WLE)
    set(candidates ${d}/${base}.h ${d}/${base}.hpp ${d}/${base}_p.h)
    if(s MATCHES "\\.(h|hpp)$")
      list(APPEND candidates ${s})
    endif()
    foreach(h ${candidates})
      if(EXISTS ${h})
        file(STRINGS ${h} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
        if(hits)
          set(${out} OFF PARENT_SCOPE)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  set(${out} ON PARENT_SCOPE)
endfunction()

function(corvane_assign_pch)
  get_property(targets GLOBAL PROPERTY CORVANE_PCH_TARGETS)
  foreach(t ${targets})
    get_target_property(moc ${t} AUTOMOC)
    if(moc)
      corvane_moc_empty(${t} empty)
      if(empty)
        get_target_property(bindir ${t} BINARY_DIR)
        set_source_files_properties(${bindir}/${t}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${t}
          PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/corvane_pch/lib.cpp
       CONTENT "// Compiled only to build a shared precompiled header.\n")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/corvane_pch/main.cpp CONTENT "int main() { return 0; }\n")
  # First the kind of each target and how many units each kind has.
  set(kinds)
  set(members)
  foreach(t ${targets})
    get_target_property(own ${t} PRECOMPILE_HEADERS)
    if(own)
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    get_target_property(pic ${t} POSITION_INDEPENDENT_CODE)
    get_target_property(qt ${t} AUTOMOC)
    get_target_property(test ${t} CORVANE_PCH_TEST)
    get_target_property(vis ${t} CXX_VISIBILITY_PRESET)
    get_target_property(inl ${t} VISIBILITY_INLINES_HIDDEN)
    get_target_property(opts ${t} COMPILE_OPTIONS)
    list(FILTER opts EXCLUDE REGEX "^-W")   # warnings do not matter
    if(type STREQUAL "EXECUTABLE")
      set(exe ON)
    else()
      set(exe OFF)
      if(type MATCHES "SHARED|MODULE")
        set(pic ON)
      endif()
    endif()
    if(qt)
      # Qt asks for -fPIC in programs and tests too: Qt tests share the Qt
      # libraries' header (gtest is not part of it).
      set(exe OFF)
      set(pic ON)
      set(test OFF)
    endif()
    string(MAKE_C_IDENTIFIER "${exe}_${pic}_${qt}_${test}_${vis}_${inl}_${opts}" kind)
    if(NOT DEFINED units_${kind})
      list(APPEND kinds ${kind})
      set(units_${kind} 0)
      foreach(v exe pic qt test vis inl opts)
        set(${v}_${kind} "${${v}}")
      endforeach()
    endif()
    get_target_property(srcs ${t} SOURCES)
    list(FILTER srcs INCLUDE REGEX "\\.(cpp|cc)$")
    list(LENGTH srcs n)
    math(EXPR units_${kind} "${units_${kind}} + ${n}")
    list(APPEND members ${t}=${kind})
  endforeach()
  # Then one header per kind with enough units to repay building it.
  set(n 0)
  foreach(kind ${kinds})
    if(units_${kind} LESS 4)
      continue()
    endif()
    set(owner corvane_pch_${n})
    math(EXPR n "${n} + 1")
    set(owner_${kind} ${owner})
    if(exe_${kind})
      add_executable(${owner} ${CMAKE_BINARY_DIR}/corvane_pch/main.cpp)
      set_target_properties(${owner} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/corvane_pch)
    else()
      add_library(${owner} OBJECT ${CMAKE_BINARY_DIR}/corvane_pch/lib.cpp)
    endif()
    set_target_properties(${owner} PROPERTIES POSITION_INDEPENDENT_CODE "${pic_${kind}}")
    if(vis_${kind})
      set_target_properties(${owner} PROPERTIES CXX_VISIBILITY_PRESET "${vis_${kind}}")
    endif()
    if(inl_${kind})
      set_target_properties(${owner} PROPERTIES VISIBILITY_INLINES_HIDDEN "${inl_${kind}}")
    endif()
    if(opts_${kind})
      target_compile_options(${owner} PRIVATE ${opts_${kind}})
    endif()
    set(headers ${CORVANE_PCH_STD})
    if(qt_${kind})
      corvane_use_qt(${owner})
      set_target_properties(${owner} PROPERTIES AUTOMOC OFF AUTORCC OFF)   # nothing of its own for moc
      list(APPEND headers ${CORVANE_PCH_QT})
    endif()
    if(test_${kind})
      target_link_libraries(${owner} PRIVATE GTest::gtest)
      list(APPEND headers ${CORVANE_PCH_TEST})
    endif()
    target_precompile_headers(${owner} PRIVATE ${headers})
  endforeach()
  foreach(m ${members})
    string(REPLACE "=" ";" m "${m}")
    list(GET m 0 t)
    list(GET m 1 kind)
    if(DEFINED owner_${kind})
      target_precompile_headers(${t} REUSE_FROM ${owner_${kind}})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL corvane_assign_pch)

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
  corvane_share_pch(${target})
  # An instrumented copy for the fuzz targets (not of Qt libraries, nor of
  # libraries assembled from other targets' objects).
  if(CORVANE_FUZZ_BUILD AND NOT A_QT AND NOT "${srcs}" MATCHES "\\$<")
    set_property(TARGET ${target} PROPERTY CORVANE_FUZZ_COPY ${target}_fuzzlib)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL corvane_fuzz_copy [[${target}]])")
  endif()
endfunction()

# corvane_bind_own(<target>...)
# A module that keeps to itself (it exports only its protocol routines)
# binds its own definitions at link time (-Bsymbolic): an instance of a
# standard template that a library loaded earlier also exports (Qt WebEngine
# exports many, built without type information) would otherwise stand in for
# the module's own, and the module would run on another binary's vtables.
function(corvane_bind_own)
  foreach(t ${ARGN})
    target_link_options(${t} PRIVATE -Wl,-Bsymbolic)
  endforeach()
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
  corvane_share_pch(${target})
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
  # The code under test lives in the libraries, built as shipped; the test
  # programs' own units are compiled without optimisation, which takes more
  # than half off their compile time (they share their own precompiled
  # header, built the same way).
  target_compile_options(${target} PRIVATE ${CORVANE_TEST_OPT})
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
  corvane_share_pch(${target} TEST)
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 300
               LABELS ${target})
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

# libFuzzer targets (clang, -DCORVANE_FUZZ=ON; CI compiles them in a build
# folder of their own, scripts/fuzz-build.sh). The fuzzer
# only sees code compiled with its coverage instrumentation, so a fuzz target
# links, in place of each project library it reaches, an instrumented static
# copy (<lib>_fuzzlib) built from the same sources; outside libraries are
# linked as they are. corvane_library makes the copy when its folder is done
# (the folder's own settings and the outside libraries it found are at hand
# then); it is built only when a fuzz target needs it. Project libraries are
# swapped for their copies once the whole tree is configured, since a folder
# may link a library that a later folder defines.
set(CORVANE_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
if(CORVANE_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(CORVANE_FUZZ_BUILD ON)
else()
  set(CORVANE_FUZZ_BUILD OFF)
endif()

# Links outside targets found in this folder now, the rest late.
function(corvane_fuzz_link target)
  foreach(item ${ARGN})
    if(item MATCHES "^::@")   # CMake's own markers
      continue()
    endif()
    set(imported OFF)
    if(TARGET ${item})
      get_target_property(imported ${item} IMPORTED)
    endif()
    if(imported)
      target_link_libraries(${target} PUBLIC ${item})
    else()
      set_property(TARGET ${target} APPEND PROPERTY CORVANE_FUZZ_LATE ${item})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY CORVANE_FUZZ_TARGETS ${target})
endfunction()

function(corvane_fuzz_copy lib)
  get_target_property(deps ${lib} LINK_LIBRARIES)
  if("${deps}" MATCHES "\\$<")   # links chosen at generation: none made
    set_property(TARGET ${lib} PROPERTY CORVANE_FUZZ_COPY "")
    return()
  endif()
  get_target_property(dir ${lib} SOURCE_DIR)
  get_target_property(found ${lib} SOURCES)
  set(srcs)
  foreach(s ${found})
    if(IS_ABSOLUTE ${s})
      list(APPEND srcs ${s})
    else()
      list(APPEND srcs ${dir}/${s})
    endif()
  endforeach()
  add_library(${lib}_fuzzlib STATIC EXCLUDE_FROM_ALL ${srcs})
  target_include_directories(${lib}_fuzzlib PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${lib}_fuzzlib PRIVATE ${CORVANE_FUZZ_FLAGS})
  get_target_property(defs ${lib} COMPILE_DEFINITIONS)
  if(defs)
    target_compile_definitions(${lib}_fuzzlib PRIVATE ${defs})
  endif()
  corvane_fuzz_link(${lib}_fuzzlib ${deps})
endfunction()

function(corvane_fuzz_finish)
  get_property(targets GLOBAL PROPERTY CORVANE_FUZZ_TARGETS)
  foreach(t ${targets})
    get_target_property(items ${t} CORVANE_FUZZ_LATE)
    if(NOT items)   # only outside libraries, linked already
      continue()
    endif()
    foreach(item ${items})
      if(TARGET ${item})
        get_target_property(copy ${item} CORVANE_FUZZ_COPY)
        get_target_property(type ${item} TYPE)
        if(copy)
          set(item ${copy})
        elseif(NOT type STREQUAL "INTERFACE_LIBRARY")
          message(WARNING "${t}: ${item} has no instrumented copy; the fuzzer does not see its code")
        endif()
      endif()
      target_link_libraries(${t} PUBLIC ${item})
    endforeach()
  endforeach()
endfunction()
if(CORVANE_FUZZ_BUILD)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL corvane_fuzz_finish)
endif()

# corvane_draw_art(<out-var> <svg-folder> <name=installation file=WxH>...)
# Draws each picture at build time from <svg-folder>/<name>.svg into the
# installation at its size (harrowport_artgen); <out-var> gets the files.
function(corvane_draw_art outVar svgDir)
  set(_outs)
  foreach(_art ${ARGN})
    string(REPLACE "=" ";" _p ${_art})
    list(GET _p 0 _src)
    list(GET _p 1 _dst)
    list(GET _p 2 _size)
    string(REPLACE "x" ";" _wh ${_size})
    list(GET _wh 0 _w)
    list(GET _wh 1 _h)
    add_custom_command(OUTPUT ${CORVANE_DIST}/${_dst}
      COMMAND harrowport_artgen ${svgDir}/${_src}.svg ${CORVANE_DIST}/${_dst} ${_w} ${_h}
      DEPENDS harrowport_artgen ${svgDir}/${_src}.svg
      COMMENT "Drawing ${_dst}")
    list(APPEND _outs ${CORVANE_DIST}/${_dst})
  endforeach()
  set(${outVar} ${_outs} PARENT_SCOPE)
endfunction()

# corvane_fuzz(<target> SOURCES <file>... LIBS <lib>...)
# The fuzz target's own sources are instrumented too; the program lands in
# <build>/fuzz-bin.
function(corvane_fuzz target)
  if(NOT CORVANE_FUZZ_BUILD)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${CORVANE_FUZZ_FLAGS})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  corvane_fuzz_link(${target} ${A_LIBS})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-bin)
  # "fuzzers" builds every fuzz target and only what they link.
  if(NOT TARGET fuzzers)
    add_custom_target(fuzzers)
  endif()
  add_dependencies(fuzzers ${target})
endfunction()
