#!/usr/bin/env bash
# Builds the Debian package into a folder of its own and inspects it as
# `make package` does.
#   usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source="$2"
work="$(mktemp -d "$build/test-tmp/package.XXXXXX")"
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; exit 1; }
deb="$(ls "$work"/rurirud_*.deb)"
bash "$source/scripts/check-package.sh" "$deb"

# The package's files lie as the install's do, and its programs run there.
dpkg-deb -x "$deb" "$work/root"
PATH="$work/root/usr/bin:/usr/bin:/bin" Rurirud-project new "$work/p.xml" >/dev/null
cmp "$work/p.xml" "$work/root/usr/share/rurirud/.template.xml"
echo "package test: passed"
