#!/usr/bin/env bash
# Benchmark of Rurirud-utility --trace against sed + xmllint on the same dataset.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
python3 "$here/utility_bench.py" "$build"
