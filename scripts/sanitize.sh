#!/usr/bin/env bash
# The sanitizer build: the system compiled with AddressSanitizer and
# UndefinedBehaviorSanitizer in its own build folder (build-asan/), and the
# tests of the network, zip and spreadsheet code run there: processes and
# GBK text (winsys), the workbook readers (sheetkit), the HTTP client and
# forms (tollbury), the network managers and answer packages (globevault),
# the request packages (helmforge), the module library's zips (infra) and
# the backup archives (drovemere), the menu bar (menus) and the import
# wizard (importer); then the program
# itself walked on a virtual display: the clerk logs in, adds the company,
# opens the withholding application, adds a wage and declares the month
# (a few display tests), with ODR detection on. Extra arguments go to ctest.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANE_ASAN_BUILD_DIR:-$here/build-asan}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
jobs=${CORVANE_JOBS:-$(nproc)}
tests=(winsys_tests sheetkit_tests tollbury_tests globevault_tests helmforge_tests keelhub_infra_tests drovemere_tests
       harrowport_menus_tests sheafview_importer_tests)
# The walk: display tests that drive the whole program through its modules.
walk='ProgramOnDisplayTest\.AClerkLogsIn|SubAppOnDisplayTest\.AClerkOpens|IncomeOnDisplayTest\.AClerkAddsAWage|DeclareOnDisplayTest\.AClerkSends'
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_SANITIZE=ON -DCORVANE_BENCH=OFF
fi
# The walk needs the whole installation (every module and its data).
cmake --build "$build" -j "$jobs"
labels=$(IFS='|'; echo "${tests[*]}")
cd "$build"
# Leaks are not this build's subject (process-wide caches live until exit).
# Every class lives in one binary, so ODR violations are reported.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
ctest -j "$jobs" --timeout 900 -L "^(${labels})\$" --output-on-failure "$@"
ctest -j "$jobs" --timeout 900 -R "^(${walk})" --output-on-failure "$@"
