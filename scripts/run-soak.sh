#!/usr/bin/env bash
# Kill trials of the safe save and soaks (not part of `make test`).
#   usage: run-soak.sh BUILD_DIR     (`make soak` passes the normal build)
#
#   KILL_TRIALS         number of kill trials (default 1000; every 4th is a batch build)
#   KILL_SEED           seed of the kill moments (default: the date)
#   LOCK_SOAK_SECONDS   duration of the lock-server soak (default 180)
#   LOCK_SOAK_CLIENTS   client connections (default 300)
#   EDITOR_SOAK_STEPS   operations of the editor walk (default 4000; 0 skips it)
#   EDITOR_SOAK_SEED    seed of the walk (default 1)
#
# The soak programs are a CMake project of their own (soak/), built into
# BUILD_DIR/soak. The editor walk needs a window build with the sanitizers:
# it is built into build-soak-asan (GUI on, ASan and UBSan on).
set -uo pipefail

REPO="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(cd "${1:-$REPO/build}" && pwd)"
SOAK_BUILD="$BUILD/soak"
WORK="$BUILD/soak-work"
status=0

cmake -S "$REPO/soak" -B "$SOAK_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$SOAK_BUILD" -j4 || exit 1
for program in Rurirud Rurirud-lockserver; do
  if [ ! -x "$BUILD/bin/$program" ]; then
    echo "missing $BUILD/bin/$program: build first (make build)" >&2
    exit 1
  fi
done

rm -rf "$WORK"
mkdir -p "$WORK"

echo "== Kill trials"
"$SOAK_BUILD/bin/kill_trials" "$SOAK_BUILD/bin/save_driver" "$BUILD/bin/Rurirud" "$WORK/kill" \
  "${KILL_TRIALS:-1000}" "${KILL_SEED:-$(date +%Y%m%d)}" 4 || status=1

echo
echo "== Lock-server soak"
"$SOAK_BUILD/bin/lock_soak" "$BUILD/bin/Rurirud-lockserver" "${LOCK_SOAK_SECONDS:-180}" \
  "${LOCK_SOAK_CLIENTS:-300}" "$WORK/lockserver.log" || status=1

steps="${EDITOR_SOAK_STEPS:-4000}"
if [ "$steps" != 0 ]; then
  echo
  echo "== Editor soak (sanitizer build of the window code)"
  ASAN_BUILD="$REPO/build-soak-asan"
  if cmake -S "$REPO" -B "$ASAN_BUILD" -DCMAKE_BUILD_TYPE=Debug -DRURIRUD_SANITIZE=ON -DRURIRUD_GUI=ON \
       -DRURIRUD_BENCH=OFF >/dev/null && cmake --build "$ASAN_BUILD" -j4 --target editor_soak >/dev/null; then
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions="$REPO/soak/lsan-suppressions.txt" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      bash "$REPO/tests/support/with-xvfb.sh" "$ASAN_BUILD/tests/bin/editor_soak" \
      "$REPO/examples/fuel-quantity/fuel-quantity.xml" "$WORK/editor" "$steps" "${EDITOR_SOAK_SEED:-1}" \
      >"$WORK/editor-diagnostics.log" || status=1  # the editor's diagnostic lines go to the log
  else
    echo "editor soak: the sanitizer build of editor_soak failed" >&2
    status=1
  fi
fi

echo
if [ $status -eq 0 ]; then echo "soak: all passed"; else echo "soak: FAILURES above"; fi
exit $status
