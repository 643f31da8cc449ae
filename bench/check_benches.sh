#!/usr/bin/env bash
# Runs benchmark programs (every one in build/bench-bin, or those named),
# each with a temporary folder of its own (TMPDIR), and fails when one does
# not end with status 0 (a benchmark that misses its aim ends with 1) or
# leaves anything behind in that folder. The progress view's benchmark and
# the start to the login form run a second time on a virtual X server.
# Extra arguments for the programs come in BENCH_ARGS (a filter, say).
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${CORVANE_BUILD_DIR:-$here/build}/bench-bin
if [ $# -gt 0 ]; then
  names=("$@")
else
  mapfile -t names < <(cd "$bin" && find . -maxdepth 1 -type f -executable -printf '%f\n' | sort)
fi
failed=0
# Qt keeps a runtime folder of its own in the temporary folder unless one
# is given; it is not the benchmarks' to remove.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
# run LABEL PROGRAM [COMMAND PREFIX...]
run() {
  local label=$1 n=$2
  shift 2
  local scratch rc left
  scratch=$(mktemp -d)
  # shellcheck disable=SC2086
  XDG_RUNTIME_DIR=$runtime TMPDIR=$scratch "$@" "$bin/$n" ${BENCH_ARGS:-} > "$scratch.log" 2>&1
  rc=$?
  left=$(find "$scratch" -mindepth 1 -maxdepth 1 -printf '%f ')
  if [ "$rc" -ne 0 ] || [ -n "$left" ]; then
    echo "FAIL $label: exit status $rc${left:+, left behind: $left}"
    tail -5 "$scratch.log"
    failed=1
  else
    echo "ok   $label"
  fi
  rm -rf "$scratch" "$scratch.log"
}
for n in "${names[@]}"; do
  run "$n" "$n" env
  if [ "$n" = progress_view_bench ] || [ "$n" = harrowport_startup_bench ]; then
    # Where their windows reach a window system.
    if command -v xvfb-run >/dev/null; then
      run "$n on X" "$n" env QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1366x768x24"
    else
      echo "FAIL $n on X: xvfb-run is not installed"
      failed=1
    fi
  fi
done
exit $failed
