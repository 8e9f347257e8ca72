#!/usr/bin/env bash
# Document generation benchmark. Argument: the build directory.
# Generates a 10 000- and a 100 000-item dataset once (shared with the
# dataset benchmark), then runs bench/docgen_bench on them; it prints the
# ratios to its floors.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-data.sh"
status=0
"$build/bench/bin/docgen_bench" "$data/dataset-10000.xml" "$data/dataset-100000.xml" || status=1
# The same build as the user meets it: a whole batch process, started afresh.
python3 "$here/process_bench.py" build "$build" "$data/dataset-100000.xml" || status=1
exit $status
