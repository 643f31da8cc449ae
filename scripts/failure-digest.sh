#!/usr/bin/env bash
# After a failed ctest run: the first lines of each failed test's failure
# messages, printed last so that a CI log's tail holds why, not only which.
# Usage: failure-digest.sh <build folder>
set -uo pipefail
log="$1/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
# A full disk fails the tests that copy the installation, all at once.
echo "== free space: temporary folder and build folder =="
df -h "${TMPDIR:-/tmp}" "$1" 2>/dev/null
echo "== why the first failed tests failed (from $log) =="
awk '
    /^[0-9]+\/[0-9]+ Testing: / { name = $3; n = 0; buf = ""; keep = 0; next }
    /^Test Failed\.|^Test Passed\./ {
        if ($0 ~ /Failed/ && shown < 6) { print "-- " name; printf "%s", buf; shown++ }
        name = ""; next
    }
    /^<end of output>/ { keep = 0; next }
    name != "" {
        if ($0 ~ /Failure$|: Failure|^\[  FAILED  \]|Segmentation|Aborted|Timeout|terminate called/) keep = 6
        if (keep > 0 && n < 14) { buf = buf "   " substr($0, 1, 220) "\n"; n++; keep-- }
    }
' "$log"
