#!/usr/bin/env bash
# Compiles the libFuzzer targets with clang in a build folder of their own
# (build-fuzz/): only the targets and the instrumented copies of what they
# link, not the system. Then each target runs once over a few inputs from
# an empty corpus, so a target that cannot even start fails here. CI builds
# them unoptimised, the cheapest way to compile them
# (CORVANE_FUZZ_BUILD_TYPE=None); for fuzzing runs use RelWithDebInfo.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVANE_FUZZ_BUILD_DIR:-$here/build-fuzz}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
jobs=${CORVANE_JOBS:-$(nproc)}
type=${CORVANE_FUZZ_BUILD_TYPE:-None}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCORVANE_FUZZ=ON -DCORVANE_TESTS=OFF -DCORVANE_BENCH=OFF
fi
cmake --build "$build" -j "$jobs" --target fuzzers
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
for target in "$build"/fuzz-bin/*_fuzz; do
  name=$(basename "$target")
  if (cd "$scratch" && TMPDIR=$scratch "$target" -runs=64 -seed=1 > "$scratch/$name.log" 2>&1); then
    echo "ok   $name"
  else
    echo "FAIL $name"
    tail -20 "$scratch/$name.log"
    failed=1
  fi
done
exit $failed
