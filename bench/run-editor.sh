#!/usr/bin/env bash
# Editor benchmark. Argument: the build directory.
# Generates a 10 000- and a 100 000-item dataset once, then opens the real
# editor on each under a private Xvfb display and makes 300 selections with
# commits; prints the times and their ratios.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench-data.sh"
if [ ! -x "$build/bench/bin/editor_gui_bench" ]; then
  echo "editor_gui_bench was not built (no GUI in this build)"; exit 0
fi
bash "$here/../tests/support/with-xvfb.sh" "$build/bench/bin/editor_gui_bench" \
  "$data/dataset-10000.xml" "$data/dataset-100000.xml"
