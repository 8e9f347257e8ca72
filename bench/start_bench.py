#!/usr/bin/env python3
"""Times how fast Rurirud starts, as the user starts it, against floors.

Usage: python3 bench/start_bench.py BUILD_DIR [--runs R] [--program PATH]

help:   the whole process `Rurirud -l=0 -h`. Floor: `/bin/true`, a process
        that does nothing. Target: at most 5 (the usage text must not wait
        for the toolkit's libraries, which alone take several times that).
window: from the start of `Rurirud -c -l=0 -p=FOLDER` (FOLDER holds the
        build's DO-178B framework) to the moment its first window is mapped
        on the display named by DISPLAY (a private Xvfb in bench/run-start.sh).
        Floor: the same for bench/bin/first_window_floor, a frame of the toolkit in
        a program that does nothing else. Target: at most 1.5.

The program and its floor take turns, R times each, so both meet the same
load of the machine; the median of each counts. --program times another
build of Rurirud (a copy kept for comparison) instead of BUILD_DIR's.
"""

import argparse
import ctypes
import ctypes.util
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HELP_TARGET = 5.0
WINDOW_TARGET = 1.5
WINDOW_WAIT_SECONDS = 30
MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
CLIENT_MESSAGE = 33


class MapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("map", MapEvent), ("client", ClientMessage), ("pad", ctypes.c_long * 24)]


class Display:
    """The X display, watched for top-level windows being mapped."""

    def __init__(self):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x11.XPending.argtypes = [ctypes.c_void_p]
        x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(Event)]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11 = x11
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("start_bench: cannot open the display named by DISPLAY")
        x11.XSelectInput(self.display, x11.XDefaultRootWindow(self.display), SUBSTRUCTURE_NOTIFY_MASK)
        x11.XSync(self.display, 0)
        self.fd = x11.XConnectionNumber(self.display)

    def drain(self):
        event = Event()
        while self.x11.XPending(self.display):
            self.x11.XNextEvent(self.display, ctypes.byref(event))

    def wait_for_map(self, deadline):
        """The first top-level window mapped before `deadline`, or None."""
        event = Event()
        while True:
            while self.x11.XPending(self.display):
                self.x11.XNextEvent(self.display, ctypes.byref(event))
                if event.type == MAP_NOTIFY and not event.map.override_redirect:
                    return event.map.window
            remaining = deadline - time.perf_counter()
            if remaining <= 0:
                return None
            select.select([self.fd], [], [], remaining)

    def close(self, window):
        """Asks `window` to close, as a window manager's close box does."""
        event = Event()
        event.client.type = CLIENT_MESSAGE
        event.client.window = window
        event.client.message_type = self.x11.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        event.client.format = 32
        event.client.data[0] = self.x11.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        self.x11.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.x11.XFlush(self.display)


def median_ms(times):
    return statistics.median(times) * 1000


def report(label, program_times, floor_label, floor_times, target):
    ratio = statistics.median(program_times) / statistics.median(floor_times)
    met = ratio <= target
    print(f"{label:<30} {median_ms(program_times):8.1f} ms   {floor_label:<26} {median_ms(floor_times):8.1f} ms   "
          f"ratio {ratio:5.2f}  (target <= {target}: {'met' if met else 'MISSED'})")
    return met


def run_timed(argv):
    start = time.perf_counter()
    status = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL).returncode
    return time.perf_counter() - start, status


def bench_help(program, runs):
    program_times, floor_times = [], []
    for _ in range(runs):
        seconds, status = run_timed([program, "-l=0", "-h"])
        if status != 0:
            sys.exit(f"start_bench: {program} -h ended with status {status}")
        program_times.append(seconds)
        floor_times.append(run_timed(["/bin/true"])[0])
    return report("start of Rurirud -h", program_times, "/bin/true", floor_times, HELP_TARGET)


def first_window(display, argv, cwd):
    """Seconds from the start of `argv` to its first window; the window is then closed."""
    display.drain()
    start = time.perf_counter()
    process = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    window = display.wait_for_map(start + WINDOW_WAIT_SECONDS)
    seconds = time.perf_counter() - start
    if window is not None:
        display.close(window)
    try:
        status = process.wait(timeout=WINDOW_WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        sys.exit(f"start_bench: {argv[0]} did not end when its window was closed")
    if window is None:
        sys.exit(f"start_bench: {argv[0]} showed no window in {WINDOW_WAIT_SECONDS} s (status {status})")
    if status != 0:
        sys.exit(f"start_bench: {argv[0]} ended with status {status}")
    return seconds


def bench_window(program, floor, framework, scratch, runs):
    project = os.path.join(scratch, "project")
    os.mkdir(project)
    shutil.copyfile(framework, os.path.join(project, ".template.xml"))
    display = Display()
    program_times, floor_times = [], []
    for _ in range(runs):
        program_times.append(first_window(display, [program, "-c", "-l=0", "-p=" + project], scratch))
        floor_times.append(first_window(display, [floor], scratch))
    return report("start to the first window", program_times, "bare toolkit frame", floor_times, WINDOW_TARGET)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--program")
    args = parser.parse_args()
    bin_dir = os.path.abspath(os.path.join(args.build_dir, "bin"))
    program = os.path.abspath(args.program or os.path.join(bin_dir, "Rurirud"))
    if not os.access(program, os.X_OK):
        sys.exit(f"start_bench: {program} was not built")
    met = bench_help(program, args.runs)
    floor = os.path.join(os.path.abspath(args.build_dir), "bench", "bin", "first_window_floor")
    if not os.access(floor, os.X_OK):
        print("start to the first window: not measured (no window code in this build)")
        return 0 if met else 1
    with tempfile.TemporaryDirectory(prefix="start-bench-", dir=os.path.abspath(args.build_dir)) as scratch:
        met = bench_window(program, floor, os.path.join(bin_dir, ".template.xml"), scratch, args.runs) and met
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
