#!/usr/bin/env bash
# Baseline comparison benchmark. Argument: the build directory.
# Uses the 10 000- and 100 000-item datasets shared with the other
# benchmarks; bench/changes_bench makes the changed copies itself and
# prints the ratios to its floors.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-data.sh"
"$build/bench/bin/changes_bench" "$data/dataset-10000.xml" "$data/dataset-100000.xml"
