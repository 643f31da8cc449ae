#!/usr/bin/env bash
# Compiles the libFuzzer targets with clang in a build folder of their own
# (build-fuzz/): only the targets and the instrumented copies of what they
# link, not the system. Then each target runs once over a few inputs from
# an empty corpus and over the inputs that once broke it, so a target that
# cannot even start, breaks again or leaves files behind fails here. CI
# builds them unoptimised, the cheapest way to compile them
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
logs=$(mktemp -d)
trap 'rm -rf "$scratch" "$logs"' EXIT
failed=0
for target in "$build"/fuzz-bin/*_fuzz; do
  name=$(basename "$target")
  # Each target runs in an empty temporary folder of its own and must leave
  # it empty.
  # Inputs that once broke the target (fuzz/inputs/<target>/ beside its
  # source) are run again as well.
  inputs=()
  while IFS= read -r d; do
    inputs+=("$d"/*)
  done < <(find "$here" -path "$here/build*" -prune -o -path "$here/.git" -prune -o \
             -type d -path "*/fuzz/inputs/$name" -print)
  if (cd "$scratch" && TMPDIR=$scratch "$target" -runs=64 -seed=1 > "$logs/$name.log" 2>&1 &&
      { [ ${#inputs[@]} -eq 0 ] || TMPDIR=$scratch "$target" "${inputs[@]}" >> "$logs/$name.log" 2>&1; }); then
    left=$(find "$scratch" -mindepth 1 -maxdepth 1 -printf '%f ')
    if [ -z "$left" ]; then
      echo "ok   $name"
    else
      echo "FAIL $name: left behind: $left"
      failed=1
    fi
  else
    echo "FAIL $name"
    tail -20 "$logs/$name.log"
    failed=1
  fi
  find "$scratch" -mindepth 1 -delete
done
exit $failed
