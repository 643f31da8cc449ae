#!/usr/bin/env bash
# Times the clerk's first month with 10,000 persons (or the number given,
# 100,000 say) in the real program on a virtual display (persons import,
# 报送, 获取反馈, the wage import wizard, the wage list opened again) and
# prints each step's figure with the program's CPU, the window's
# responsiveness (the longest the screen, pictured every 50 ms, went without
# a repaint, and the longest gap between the probe's writes) and the
# machine's load. The walk lives in
# the shell's display tests (ClerkWalk10kOnDisplayTest, skipped unless
# CORVANE_CLERK_WALK is set); it drives the installation of the build named
# by CORVANE_WALK_DIST (default: the test build's own dist/), so a Release
# build's installation is timed with the test build's walk.
#   scripts/clerk-walk-10k.sh [rows]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANE_BUILD_DIR:-$here/build}
tests=$build/tests-bin/harrowport_app_tests
[ -x "$tests" ] || { echo "no $tests: build the tests first (scripts/build.sh)" >&2; exit 1; }
dist=${CORVANE_WALK_DIST:-$build/dist}
echo "installation: $dist"
echo "load before: $(cat /proc/loadavg)"
CORVANE_CLERK_WALK=1 CORVANE_CLERK_WALK_ROWS=${1:-10000} CORVANE_DIST=$dist \
  "$tests" --gtest_filter='ClerkWalk10kOnDisplayTest.*' 2>&1 | grep -E '^(STEP|WORKBOOKS|LOAD|  \+)|Failure|FAILED|OK \]|SKIPPED|error' || true
