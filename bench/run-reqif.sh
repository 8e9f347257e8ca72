#!/usr/bin/env bash
# ReqIF exchange benchmark. Argument: the build directory.
# Uses the 100 000-item dataset of traceable items that bench-data.sh makes
# once (its trace links become relations): the export and the import of that
# export, each as a whole process against a whole loading process, and the
# peak memory of each against the dataset's size.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-data.sh"
python3 "$here/process_bench.py" reqif "$build" "$data/dataset-trace-100000.xml" --runs 3
