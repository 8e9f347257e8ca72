#!/usr/bin/env bash
# Dataset load and save benchmark. Argument: the build directory.
# Generates a 10 000- and a 100 000-item dataset (about 60 MB) once, then
# runs bench/dataset_bench on them, then times a whole loading process;
# both print the ratios to their floors.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-data.sh"
status=0
"$build/bench/bin/dataset_bench" "$data/dataset-10000.xml" "$data/dataset-100000.xml" || status=1
# The same load as the user meets it: a whole process, started afresh.
python3 "$here/process_bench.py" load "$build" "$data/dataset-100000.xml" || status=1
exit $status
