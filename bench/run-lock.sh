#!/usr/bin/env bash
# Lock server throughput against a plain TCP request-reply floor measured in
# the same run, and the server's memory over a million requests.
set -euo pipefail
build=${1:-build}
bench="$build/bin/lock_bench"
[ -x "$bench" ] || { echo "lock_bench not built in $build"; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bench" --benchmark_out="$out" --benchmark_out_format=json
python3 - "$out" <<'PY'
import json, sys
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
def rate(name):
    b = runs.get(name)
    return b["items_per_second"] if b else None
ok = True
for clients in (1, 100):
    floor = rate(f"BM_FloorRequestReply/{clients}/min_time:1.000/real_time")
    lock = rate(f"BM_LockReleaseRoundTrip/{clients}/min_time:1.000/real_time")
    if floor is None or lock is None:
        print(f"lock server, {clients} client(s): missing results"); ok = False; continue
    ratio = lock / floor
    verdict = "meets" if ratio >= 0.7 else "BELOW"
    print(f"lock server, {clients:3d} client(s): {lock:10.0f} requests/s, floor {floor:10.0f}/s, "
          f"ratio {ratio:.2f} ({verdict} the 0.70 target)")
mem = next((b for n, b in runs.items() if n.startswith("BM_ServerMemoryOverAMillionRequests")), None)
if mem:
    print(f"lock server memory over a million requests: {mem['rss_before_kb']:.0f} kB before, "
          f"{mem['rss_after_kb']:.0f} kB after, growth {mem['rss_growth_kb']:.0f} kB")
sys.exit(0 if ok else 1)
PY
