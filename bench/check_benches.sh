#!/usr/bin/env bash
# Runs benchmark programs (every one in build/bench-bin, or those named),
# each with a temporary folder of its own (TMPDIR), and fails when one does
# not end with status 0 or leaves anything behind in that folder. Extra
# arguments for the programs come in BENCH_ARGS (a filter, say).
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
for n in "${names[@]}"; do
  scratch=$(mktemp -d)
  # shellcheck disable=SC2086
  XDG_RUNTIME_DIR=$runtime TMPDIR=$scratch "$bin/$n" ${BENCH_ARGS:-} > "$scratch.log" 2>&1
  rc=$?
  left=$(find "$scratch" -mindepth 1 -maxdepth 1 -printf '%f ')
  if [ "$rc" -ne 0 ] || [ -n "$left" ]; then
    echo "FAIL $n: exit status $rc${left:+, left behind: $left}"
    tail -5 "$scratch.log"
    failed=1
  else
    echo "ok   $n"
  fi
  rm -rf "$scratch" "$scratch.log"
done
exit $failed
