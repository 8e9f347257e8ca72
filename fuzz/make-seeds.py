#!/usr/bin/env python3
"""Builds the seed corpus of every fuzz target from the repository's test
fixtures, example projects and framework templates, plus the hand-made
protocol seeds below.

Usage: make-seeds.py REPO OUTPUT_DIR   (writes OUTPUT_DIR/<target>/...)
"""
import hashlib
import html
import os
import re
import struct
import sys

MAX_SEED = 64 * 1024


def write(out_dir, target, data):
    d = os.path.join(out_dir, target)
    os.makedirs(d, exist_ok=True)
    name = hashlib.sha1(data).hexdigest()[:16]
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def dataset_files(repo):
    roots = [os.path.join(repo, p) for p in ("tests", "examples", "framework")]
    for root in roots:
        for dirpath, _, files in os.walk(root):
            for f in sorted(files):
                if f.endswith(".xml"):
                    yield os.path.join(dirpath, f)


def item_texts(data):
    """The texts between a start tag and the next tag, as the reader decodes them."""
    for m in re.finditer(rb">([^<]+)<", data):
        raw = m.group(1).strip()
        if raw:
            yield html.unescape(raw.decode("latin-1")).encode("latin-1", "replace")


def preprocessed(data):
    """What the utility's sed step makes of a dataset file."""
    data = re.sub(rb"&#([0-9][0-9]);", rb"_r\1r_", data)
    data = re.sub(rb"<([0-9])", rb"<_\1_", data)
    return re.sub(rb"</([0-9])", rb"</_\1_", data)


def header(version, code, length):
    return struct.pack(">I", (version << 28) | (code << 20) | length)


def name_request(code, name):
    payload = name + b"\0" if name else b""
    return header(1, code, len(payload)) + payload


def lock_server_seeds():
    streams = [
        name_request(3, b"project.xml"),
        name_request(3, b"a.xml") + name_request(3, b"a.xml") + name_request(2, b"a.xml"),
        name_request(2, b"never-locked.xml"),
        name_request(3, b""),
        header(1, 3, 3) + b"a\0b",
        header(1, 7, 2) + b"xy" + name_request(3, b"after-unknown.xml"),
        header(1, 3, 5000) + b"x" * 5000 + name_request(3, b"after-oversized.xml"),
        header(2, 3, 0) + name_request(3, b"after-bad-version.xml"),
        name_request(3, b"cut-short.xml")[:9],
    ]
    for i, s in enumerate(streams):
        yield bytes([i * 37 % 256, i]) + s


def lock_client_seeds():
    replies = [
        header(1, 0x80, 0),
        header(1, 0x81, 0),
        header(1, 0x82, 0),
        header(1, 0xFF, 0),
        header(1, 0x80, 3) + b"abc",
        header(1, 0x80, 10) + b"short",
        header(3, 0x80, 0),
        header(1, 0x80, 0) + header(1, 0x82, 0) + header(1, 0x80, 0),
        header(1, 0x81, 0) + header(1, 0x82, 0) + header(1, 0x80, 0),
        header(1, 0x81, 0) + header(1, 0x82, 0) + header(1, 0x81, 0),
    ]
    for i, r in enumerate(replies):
        for scenario in (0, 1, 2, 0x86):
            yield bytes([scenario]) + r


def main():
    repo, out_dir = sys.argv[1], sys.argv[2]
    texts = set()
    for path in dataset_files(repo):
        with open(path, "rb") as f:
            data = f.read()
        if len(data) <= MAX_SEED:
            write(out_dir, "fuzz_dataset_reader", data)
            for mode in range(8):
                write(out_dir, "fuzz_utility_trace", bytes([mode]) + preprocessed(data))
        else:
            write(out_dir, "fuzz_dataset_reader", data[:MAX_SEED])
        for t in item_texts(data):
            texts.add(t[:4096])
    for i, t in enumerate(sorted(texts)):
        for mode in (0, 1, 0x0B):
            write(out_dir, "fuzz_text_conversion", bytes([(mode + 2 * i) % 256]) + t)
    for s in lock_server_seeds():
        write(out_dir, "fuzz_lock_server_stream", s)
    for s in lock_client_seeds():
        write(out_dir, "fuzz_lock_client_reply", s)


if __name__ == "__main__":
    main()
