#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/, clang with libFuzzer, ASan and UBSan) into
# build-fuzz/ and runs each for FUZZ_SECONDS seconds (default 60).
#
#   FUZZ_SECONDS  seconds per target (default 60)
#   FUZZ_JOBS     parallel fuzzing processes per target (default 1, at most 4)
#   FUZZ_TARGETS  space-separated subset of the targets (default: all built)
#   FUZZ_MAX_LEN  longest input (default 65536 for whole datasets, 8192 otherwise)
#
# The working corpus of each target lives in build-fuzz/corpus/<target> and
# grows from run to run; it starts from seeds made from the test fixtures
# (fuzz/make-seeds.py) and the replayed findings of tests/hardening/inputs.
# A crash leaves its input in build-fuzz/findings/<target>/ and makes the
# script exit with status 1 after all targets have run.
set -uo pipefail

REPO="$(cd "$(dirname "$0")/.." && pwd)"
OUT="$REPO/build-fuzz"
SECONDS_PER_TARGET="${FUZZ_SECONDS:-60}"
JOBS="${FUZZ_JOBS:-1}"
if [ "$JOBS" -gt 4 ]; then JOBS=4; fi

CC=clang CXX=clang++ cmake -S "$REPO/fuzz" -B "$OUT" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
cmake --build "$OUT" -j4 || exit 1

rm -rf "$OUT/seeds"
python3 "$REPO/fuzz/make-seeds.py" "$REPO" "$OUT/seeds" || exit 1

dictionary_of() {
  case "$1" in
    fuzz_dataset_reader) echo dataset ;;
    fuzz_lock_*) echo lock ;;
    fuzz_text_conversion) echo docgen ;;
    fuzz_utility_trace) echo utility ;;
  esac
}

max_len_of() {
  if [ -n "${FUZZ_MAX_LEN:-}" ]; then
    echo "$FUZZ_MAX_LEN"
    return
  fi
  case "$1" in
    fuzz_dataset_reader | fuzz_utility_trace) echo 65536 ;;
    *) echo 8192 ;;
  esac
}

targets="${FUZZ_TARGETS:-$(cd "$OUT/bin" && ls fuzz_* 2>/dev/null)}"
status=0
summary=""
for target in $targets; do
  corpus="$OUT/corpus/$target"
  findings="$OUT/findings/$target"
  mkdir -p "$corpus" "$findings"
  seed_dirs=()
  [ -d "$OUT/seeds/$target" ] && seed_dirs+=("$OUT/seeds/$target")
  [ -d "$REPO/tests/hardening/inputs/$target" ] && seed_dirs+=("$REPO/tests/hardening/inputs/$target")
  log="$OUT/$target.log"
  echo "== $target: $SECONDS_PER_TARGET s, $JOBS job(s)"
  args=(-max_total_time="$SECONDS_PER_TARGET" -max_len="$(max_len_of "$target")" -timeout=25 -rss_limit_mb=2048
        -dict="$REPO/fuzz/dict/$(dictionary_of "$target").dict" -artifact_prefix="$findings/" -print_final_stats=1)
  if [ "$JOBS" -gt 1 ]; then
    # Workers share the corpus directory; each writes fuzz-<n>.log in the working directory.
    (cd "$OUT" && "$OUT/bin/$target" "${args[@]}" -jobs="$JOBS" -workers="$JOBS" "$corpus" "${seed_dirs[@]}" \
      >"$log" 2>&1)
    rc=$?
    cat "$OUT"/fuzz-*.log >>"$log" 2>/dev/null
    rm -f "$OUT"/fuzz-*.log
  else
    "$OUT/bin/$target" "${args[@]}" "$corpus" "${seed_dirs[@]}" >"$log" 2>&1
    rc=$?
  fi
  execs=$(grep -h 'stat::number_of_executed_units' "$log" | awk '{s += $2} END {print s + 0}')
  cov=$(grep -hE '^#[0-9]+.*(DONE|pulse|NEW|REDUCE).*cov: ' "$log" | sed -E 's/.*cov: ([0-9]+).*/\1/' | sort -n | tail -1)
  line="$target: $execs executions, coverage ${cov:-?} edges, corpus $(ls "$corpus" | wc -l) inputs"
  if [ $rc -ne 0 ] || ls "$findings" | grep -q .; then
    line="$line, FINDINGS in $findings (log $log)"
    status=1
  fi
  echo "$line"
  summary="$summary$line"$'\n'
done
echo
echo "Fuzzing summary:"
printf '%s' "$summary"
exit $status
