#!/usr/bin/env python3
"""Draws the graph of source folders from the #include lines of production
code (tests, bench, fuzz and soak aside) and fails when it has a cycle.

    scripts/check-folder-graph.py          check, print the cycle if any
    scripts/check-folder-graph.py --print  print the edges as well
"""

import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SKIPPED = {"tests", "bench", "fuzz", "soak", "build", "build-asan", "build-fuzz", "scripts", ".git"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def source_folders():
    """Each folder holding C++ sources, relative to the root, and its files."""
    for folder, dirs, files in os.walk(ROOT):
        relative = os.path.relpath(folder, ROOT)
        top = relative.split(os.sep)[0]
        if top in SKIPPED or top.startswith("build"):
            dirs[:] = []
            continue
        sources = [f for f in files if f.endswith((".cpp", ".h"))]
        if sources and relative != ".":
            yield relative.replace(os.sep, "/"), [os.path.join(folder, f) for f in sources]


def edges():
    folders = dict(source_folders())
    graph = {folder: set() for folder in folders}
    for folder, files in folders.items():
        for path in files:
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = os.path.dirname(match.group(1))
                    if not target:  # a file of the same folder, named without it
                        continue
                    if target in graph and target != folder:
                        graph[folder].add(target)
    return graph


def find_cycle(graph):
    """A list of folders forming a cycle, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph[node]):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main(argv):
    graph = edges()
    if "--print" in argv:
        for folder in sorted(graph):
            print("%-14s -> %s" % (folder, " ".join(sorted(graph[folder])) or "(nothing)"))
    cycle = find_cycle(graph)
    if cycle:
        print("folder include cycle: " + " -> ".join(cycle))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
