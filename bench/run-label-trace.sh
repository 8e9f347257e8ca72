#!/usr/bin/env bash
# Label trace benchmark. Argument: the build directory.
# A whole batch build of the 100 000-item dataset of traceable items that
# bench-data.sh makes once (every item labelled, each tracing to the one
# before, so every note gains its lines), against the same build with
# --no-label-trace in the same run; prints the ratio.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-data.sh"
python3 "$here/process_bench.py" label-trace "$build" "$data/dataset-trace-100000.xml" --runs 9
