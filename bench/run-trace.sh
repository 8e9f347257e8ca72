#!/usr/bin/env bash
# Trace graph and check benchmark. Argument: the build directory.
# Uses the 100 000-item dataset of traceable items that bench-data.sh makes
# once: the graph against loading in one process, then the check as a
# whole process against a whole loading process; both print their ratios.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-data.sh"
status=0
"$build/bench/bin/trace_bench" "$data/dataset-trace-100000.xml" || status=1
python3 "$here/process_bench.py" check "$build" "$data/dataset-trace-100000.xml" || status=1
exit $status
