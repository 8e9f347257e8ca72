#!/usr/bin/env bash
# Start benchmark. Argument: the build directory.
# Times `Rurirud -h` and the start to Rurirud's first window (on a private
# Xvfb display), each against its floor; prints the ratios.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
bash "$here/../tests/support/with-xvfb.sh" python3 "$here/start_bench.py" "$build"
