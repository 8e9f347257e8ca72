#!/usr/bin/env bash
# Builds the document set of the example project in batch mode.
set -euo pipefail
build=${1:-build}
bin="$build/bin/Rurirud"
if [ ! -f examples/fuel-quantity/fuel-quantity.xml ]; then
  "$bin" -h
  exit 0
fi
