#!/usr/bin/env bash
# Lock server throughput against a plain TCP request-reply floor measured in
# the same run (the two take turns in short slices; the ratio is the median
# over the slices), and the server's memory over a million requests.
set -euo pipefail
build=${1:-build}
bench="$build/bench/bin/lock_bench"
[ -x "$bench" ] || { echo "lock_bench not built in $build"; exit 1; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$bench" --benchmark_out="$out" --benchmark_out_format=json
python3 - "$out" <<'PY'
import json, sys
target = 0.90
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
ok = True
for clients in (1, 100):
    b = next((b for n, b in runs.items() if n.startswith(f"BM_LockServerAgainstFloor/{clients}/")), None)
    if b is None:
        print(f"lock server, {clients} client(s): missing results"); ok = False; continue
    ratio = b["ratio_median"]
    verdict = "meets" if ratio >= target else "BELOW"
    print(f"lock server, {clients:3d} client(s): {b['lock_requests_per_s']:10.0f} requests/s, "
          f"floor {b['floor_requests_per_s']:10.0f}/s, ratio {ratio:.2f} ({verdict} the {target:.2f} target)")
    print(f"    server CPU per request: {b['lock_cpu_ns_per_request'] / 1000:.1f} us, "
          f"floor {b['floor_cpu_ns_per_request'] / 1000:.1f} us")
mem = next((b for n, b in runs.items() if n.startswith("BM_ServerMemoryOverAMillionRequests")), None)
if mem:
    print(f"lock server memory over a million requests: {mem['rss_before_kb']:.0f} kB before, "
          f"{mem['rss_after_kb']:.0f} kB after, growth {mem['rss_growth_kb']:.0f} kB")
sys.exit(0 if ok else 1)
PY
