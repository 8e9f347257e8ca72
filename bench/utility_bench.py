#!/usr/bin/env python3
"""Times Rurirud-utility --trace on a large dataset against a floor.

Usage: python3 bench/utility_bench.py BUILD_DIR [--items N] [--runs R]

The floor is what the utility cannot avoid: the same three sed filters over
the dataset, chained, and parsing the result with `xmllint --noout`. Both are
run R times in the same working directory and the best time of each counts.
Peak memory is the largest resident set of the utility's process, shown
beside xmllint's (which holds the same parsed tree). Target: at most 2x.
"""

import argparse
import os
import subprocess
import sys
import time

SED_FILTERS = [r"s/&#\([0-9][0-9]\);/_r\1r_/g", r"s/<\([0-9]\)/<_\1_/g", r"s/<\/\([0-9]\)/<\/_\1_/g"]


def run_timed(argv, cwd, stdin=None, stdout=None):
    """Runs one process; gives (seconds, peak resident KB, exit status)."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, cwd=cwd, stdin=stdin, stdout=stdout or subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    return time.perf_counter() - start, usage.ru_maxrss, proc.returncode


def floor_run(work, dataset):
    """The three sed filters as a pipeline, then xmllint on their output."""
    start = time.perf_counter()
    with open(dataset, "rb") as source, open(os.path.join(work, "floor.xml"), "wb") as sink:
        first = subprocess.Popen(["sed", "-e", SED_FILTERS[0]], stdin=source, stdout=subprocess.PIPE)
        second = subprocess.Popen(["sed", "-e", SED_FILTERS[1]], stdin=first.stdout, stdout=subprocess.PIPE)
        first.stdout.close()
        third = subprocess.Popen(["sed", "-e", SED_FILTERS[2]], stdin=second.stdout, stdout=sink)
        second.stdout.close()
        codes = [third.wait(), second.wait(), first.wait()]
    if any(codes):
        sys.exit("sed failed in the floor run")
    _, lint_kb, lint_status = run_timed(["xmllint", "--noout", "floor.xml"], work)
    if lint_status != 0:
        sys.exit("xmllint rejected the preprocessed dataset")
    return time.perf_counter() - start, lint_kb


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--items", type=int, default=100000)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()

    here = os.path.dirname(os.path.abspath(__file__))
    program = os.path.abspath(os.path.join(args.build, "bin", "Rurirud-utility"))
    work = os.path.abspath(os.path.join(args.build, "bench-utility"))
    os.makedirs(work, exist_ok=True)
    dataset = os.path.join(work, "dataset.xml")
    # No giant texts: their many trace blocks pass the 500-entry section limit.
    subprocess.run([sys.executable, os.path.join(here, "make_dataset.py"), "--items", str(args.items),
                    "--big-every", "0", "--out", dataset], check=True)
    size_mb = os.path.getsize(dataset) / 1e6

    # A space as system delimiter keeps the generator's greedy trace blocks
    # within the 119-character requirement limit.
    argv = [program, "--trace", "--verify-section-range=.", "--delimiter-system= ", "dataset.xml"]
    best_floor = best_run = float("inf")
    peak_kb = lint_kb = 0
    for _ in range(args.runs):
        seconds, lint_kb = floor_run(work, dataset)
        best_floor = min(best_floor, seconds)
        with open(os.path.join(work, "progress.txt"), "wb") as progress:
            seconds, kb, status = run_timed(argv, work, stdout=progress)
        if status != 0:
            sys.exit("Rurirud-utility failed with status %d" % status)
        best_run = min(best_run, seconds)
        peak_kb = max(peak_kb, kb)

    rows = sum(1 for name in os.listdir(work) if name.endswith(".csv")
               for _ in open(os.path.join(work, name), "rb"))
    ratio = best_run / best_floor
    print("utility --trace: %d items, %.1f MB, %d CSV lines" % (args.items, size_mb, rows))
    print("  floor (3 x sed | xmllint --noout): %.3f s" % best_floor)
    print("  Rurirud-utility --trace:           %.3f s" % best_run)
    print("  ratio: %.2fx (target <= 2x) %s" % (ratio, "ok" if ratio <= 2.0 else "OVER TARGET"))
    print("  peak memory: utility %.0f MB, xmllint %.0f MB (%.2fx)" %
          (peak_kb / 1024, lint_kb / 1024, peak_kb / max(lint_kb, 1)))


if __name__ == "__main__":
    main()
