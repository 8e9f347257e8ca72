#!/usr/bin/env python3
"""Times whole Rurirud processes, as the user starts them, against floors.

Usage: python3 bench/process_bench.py load|build|label-trace|check|reqif BUILD_DIR DATASET [--runs R]

load:  `Rurirud -l=0 --batch` on a copy of DATASET whose name does not end
       in ".xml", so the process loads the dataset and then refuses to build.
       Floor: `xmllint --stream --noout` on the same file. Target: at most 0.4.
build: `Rurirud -l=0 -o --batch` on DATASET copied into a fresh folder (all
       documents, Sections.log and the Sections.xml snapshot). Floor: the
       same I/O by plain tools: `cat` the dataset to nowhere, `cat` every
       output file into a fresh folder, copy the snapshot and `sync` it.
       Target: at most 1.2.
label-trace: `Rurirud -l=0 -o --batch` on DATASET copied into a fresh
       folder, with the up and down trace in the notes (the default).
       Floor: the same build with --no-label-trace. Target: at most 1.15.
check: `Rurirud-project check` on DATASET (load, lines, numbering, trace
       graph, every rule, the report to nowhere). Floor: the load above,
       `Rurirud -l=0 --batch` on a copy that it loads and refuses. Target: at
       most 1.5.
reqif: `Rurirud-project export --reqif=` of DATASET to a fresh file (target
       at most 2), then `Rurirud-project import --reqif=` of that export into
       a fresh empty dataset (target at most 3), each against the load above.
       Peak memory of each at most 3 times the dataset's size.

The program and its floor take turns, R times each, so both meet the same
load of the machine; the median of each counts. Peak memory is the largest
resident set of the program's process against the size of the dataset.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LOAD_TARGET = 0.4
BUILD_TARGET = 1.2
CHECK_TARGET = 1.5
LABEL_TRACE_TARGET = 1.15
EXPORT_TARGET = 2.0
IMPORT_TARGET = 3.0
EXCHANGE_MEMORY_TARGET = 3.0
EMPTY_DATASET = "<Project>\n</Project>\n"
# Peak memory may not grow: the whole process's peak against the dataset
# when these figures were first taken, loading and building.
LOAD_MEMORY_TARGET = 2.61
BUILD_MEMORY_TARGET = 2.66

# Arguments: the dataset, the fresh folder, the snapshot, every other output.
FLOOR_SCRIPT = r'''
set -e
cat "$1" > /dev/null
dest=$2
snapshot=$3
shift 3
mkdir "$dest"
for f in "$@"; do cat "$f" > "$dest/${f##*/}"; done
cp "$snapshot" "$dest/Sections.xml"
sync "$dest/Sections.xml"
'''


def run_timed(argv, cwd):
    """Runs one process quietly; gives (seconds, peak resident kB, exit status)."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    return time.perf_counter() - start, usage.ru_maxrss, os.waitstatus_to_exitcode(status)


def verdict(ratio, target):
    met = ratio <= target
    return f"target <= {target}: {'met' if met else 'MISSED'}", met


def report(label, program_times, floor_label, floor_times, target, peak_kb, memory_target, dataset_bytes):
    """Prints the time and memory lines; tells whether both targets are met."""
    program = statistics.median(program_times)
    floor = statistics.median(floor_times)
    ratio = program / floor
    text, met = verdict(ratio, target)
    print(f"{label:<30} {program * 1000:8.1f} ms   {floor_label:<26} {floor * 1000:8.1f} ms   "
          f"ratio {ratio:5.2f}  ({text})")
    memory = peak_kb * 1024 / dataset_bytes
    memory_text, memory_met = verdict(memory, memory_target)
    print(f"{'peak memory, ' + label.split(', ')[-1]:<30} {peak_kb * 1024 / 1e6:8.1f} MB   {'dataset file size':<26} "
          f"{dataset_bytes / 1e6:8.1f} MB   ratio {memory:5.2f}  ({memory_text})")
    return met and memory_met


def bench_load(program, dataset, scratch, runs):
    copy = os.path.join(scratch, "dataset.data")
    shutil.copyfile(dataset, copy)
    program_times, floor_times, peak = [], [], 0
    for _ in range(runs):
        seconds, peak_kb, status = run_timed([program, "-l=0", "--batch", copy], scratch)
        if status != 1:
            sys.exit(f"process_bench: Rurirud --batch {copy} ended with status {status}, expected 1")
        program_times.append(seconds)
        peak = max(peak, peak_kb)
        seconds, _, status = run_timed(["xmllint", "--stream", "--noout", copy], scratch)
        if status != 0:
            sys.exit(f"process_bench: xmllint --stream failed on {copy} (status {status})")
        floor_times.append(seconds)
    return report("whole process, load", program_times, "xmllint --stream --noout", floor_times, LOAD_TARGET, peak,
                  LOAD_MEMORY_TARGET, os.path.getsize(copy))


def bench_build(program, dataset, scratch, runs):
    program_times, floor_times, peak = [], [], 0
    for run in range(runs):
        folder = os.path.join(scratch, f"build-{run}")
        os.mkdir(folder)
        copy = os.path.join(folder, "dataset.xml")
        shutil.copyfile(dataset, copy)
        seconds, peak_kb, status = run_timed([program, "-l=0", "-o", "--batch", copy], folder)
        if status != 0:
            sys.exit(f"process_bench: Rurirud -o --batch {copy} ended with status {status}")
        program_times.append(seconds)
        peak = max(peak, peak_kb)

        outputs = os.path.join(folder, "dataset.documents")
        snapshot = os.path.join(outputs, "Sections.xml")
        files = sorted(os.path.join(outputs, name) for name in os.listdir(outputs) if name != "Sections.xml")
        floor_folder = os.path.join(scratch, f"floor-{run}")
        start = time.perf_counter()
        subprocess.run(["sh", "-c", FLOOR_SCRIPT, "floor", copy, floor_folder, snapshot] + files, check=True)
        floor_times.append(time.perf_counter() - start)
        shutil.rmtree(folder)
        shutil.rmtree(floor_folder)
    return report("whole process, batch build", program_times, "same I/O by cat, cp, sync", floor_times,
                  BUILD_TARGET, peak, BUILD_MEMORY_TARGET, os.path.getsize(dataset))


def bench_label_trace(program, dataset, scratch, runs):
    """The same batch build with and without the label trace, in turns."""
    times = {"": [], "--no-label-trace": []}
    for run in range(runs):
        # Each goes first every other run, so that neither always meets the other's leftovers.
        for switch in (list(times) if run % 2 == 0 else list(times)[::-1]):
            folder = os.path.join(scratch, f"label-{run}{switch}")
            os.mkdir(folder)
            copy = os.path.join(folder, "dataset.xml")
            shutil.copyfile(dataset, copy)
            argv = [program, "-l=0", "-o", "--batch"] + ([switch] if switch else []) + [copy]
            seconds, _, status = run_timed(argv, folder)
            if status != 0:
                sys.exit(f"process_bench: {' '.join(argv)} ended with status {status}")
            times[switch].append(seconds)
            shutil.rmtree(folder)
    program_time = statistics.median(times[""])
    floor = statistics.median(times["--no-label-trace"])
    text, met = verdict(program_time / floor, LABEL_TRACE_TARGET)
    print(f"{'batch build, label trace':<30} {program_time * 1000:8.1f} ms   {'same, --no-label-trace':<26} "
          f"{floor * 1000:8.1f} ms   ratio {program_time / floor:5.2f}  ({text})")
    return met


def bench_check(program, dataset, scratch, runs):
    project = os.path.join(os.path.dirname(program), "Rurirud-project")
    copy = os.path.join(scratch, "dataset.data")
    shutil.copyfile(dataset, copy)
    program_times, floor_times, peak = [], [], 0
    for _ in range(runs):
        seconds, peak_kb, status = run_timed([project, "check", dataset], scratch)
        if status not in (0, 1):
            sys.exit(f"process_bench: Rurirud-project check {dataset} ended with status {status}")
        program_times.append(seconds)
        peak = max(peak, peak_kb)
        seconds, _, status = run_timed([program, "-l=0", "--batch", copy], scratch)
        if status != 1:
            sys.exit(f"process_bench: Rurirud --batch {copy} ended with status {status}, expected 1")
        floor_times.append(seconds)
    program = statistics.median(program_times)
    floor = statistics.median(floor_times)
    text, met = verdict(program / floor, CHECK_TARGET)
    print(f"{'whole process, check':<30} {program * 1000:8.1f} ms   {'Rurirud --batch, load':<26} "
          f"{floor * 1000:8.1f} ms   ratio {program / floor:5.2f}  ({text})")
    print(f"{'peak memory, check':<30} {peak * 1024 / 1e6:8.1f} MB   {'dataset file size':<26} "
          f"{os.path.getsize(dataset) / 1e6:8.1f} MB   ratio {peak * 1024 / os.path.getsize(dataset):5.2f}")
    return met


def load_floor(program, copy, scratch):
    seconds, _, status = run_timed([program, "-l=0", "--batch", copy], scratch)
    if status != 1:
        sys.exit(f"process_bench: Rurirud --batch {copy} ended with status {status}, expected 1")
    return seconds


def bench_reqif(program, dataset, scratch, runs):
    """Export, then import of that export, each taking turns with the load floor."""
    project = os.path.join(os.path.dirname(program), "Rurirud-project")
    copy = os.path.join(scratch, "dataset.data")
    shutil.copyfile(dataset, copy)
    exported = os.path.join(scratch, "export.reqif")
    times = {"export": [], "import": [], "floor": []}
    peaks = {"export": 0, "import": 0}

    def timed_command(kind, subject, argv):
        seconds, peak_kb, status = run_timed(argv, scratch)
        if status != 0:
            sys.exit(f"process_bench: Rurirud-project {kind} of {subject} ended with status {status}")
        times[kind].append(seconds)
        peaks[kind] = max(peaks[kind], peak_kb)

    for run in range(runs):
        if os.path.exists(exported):
            os.remove(exported)
        timed_command("export", dataset, [project, "export", "--reqif=" + exported, dataset])
        times["floor"].append(load_floor(program, copy, scratch))
        target = os.path.join(scratch, f"import-{run}.xml")
        with open(target, "w") as empty:
            empty.write(EMPTY_DATASET)
        timed_command("import", exported, [project, "import", "--reqif=" + exported, target])
        times["floor"].append(load_floor(program, copy, scratch))
        imported_size = os.path.getsize(target)
        for leftover in (target, target + ".bak"):
            if os.path.exists(leftover):
                os.remove(leftover)
    size = os.path.getsize(dataset)
    print(f"{'ReqIF export file size':<30} {os.path.getsize(exported) / 1e6:8.1f} MB   {'dataset file size':<26} "
          f"{size / 1e6:8.1f} MB   ratio {os.path.getsize(exported) / size:5.2f}")
    met = report("whole process, ReqIF export", times["export"], "Rurirud --batch, load", times["floor"],
                 EXPORT_TARGET, peaks["export"], EXCHANGE_MEMORY_TARGET, size)
    met = report("whole process, ReqIF import", times["import"], "Rurirud --batch, load", times["floor"],
                 IMPORT_TARGET, peaks["import"], EXCHANGE_MEMORY_TARGET, size) and met
    # Every place a tree of the file gives an object becomes an item, so the
    # imported dataset is larger than the one exported; for comparison:
    print(f"{'peak memory, ReqIF import':<30} {peaks['import'] * 1024 / 1e6:8.1f} MB   {'imported dataset size':<26} "
          f"{imported_size / 1e6:8.1f} MB   ratio {peaks['import'] * 1024 / imported_size:5.2f}")
    return met


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("mode", choices=["load", "build", "label-trace", "check", "reqif"])
    parser.add_argument("build_dir")
    parser.add_argument("dataset")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    program = os.path.abspath(os.path.join(args.build_dir, "bin", "Rurirud"))
    if not os.access(program, os.X_OK):
        sys.exit(f"process_bench: {program} was not built")
    dataset = os.path.abspath(args.dataset)
    with tempfile.TemporaryDirectory(prefix="process-bench-", dir=os.path.abspath(args.build_dir)) as scratch:
        if args.mode == "load":
            met = bench_load(program, dataset, scratch, args.runs)
        elif args.mode == "label-trace":
            met = bench_label_trace(program, dataset, scratch, args.runs)
        elif args.mode == "check":
            met = bench_check(program, dataset, scratch, args.runs)
        elif args.mode == "reqif":
            met = bench_reqif(program, dataset, scratch, args.runs)
        else:
            met = bench_build(program, dataset, scratch, args.runs)
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
