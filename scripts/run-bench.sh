#!/usr/bin/env bash
# Runs every benchmark script bench/run-*.sh with the build directory.
set -euo pipefail
build=${1:-build}
status=0
for script in bench/run-*.sh; do
  [ -e "$script" ] || continue
  echo "== $script"
  bash "$script" "$build" || status=1
done
exit $status
