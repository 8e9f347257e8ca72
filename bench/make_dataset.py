#!/usr/bin/env python3
"""Writes a synthetic Rurirud project dataset for benchmarks.

Usage:
    python3 bench/make_dataset.py --items N --out FILE [--seed S]
                                  [--big-every K] [--big-kb KB] [--max-depth D]
                                  [--plain-titles] [--trace]

The file is in the dataset format exactly as the writer lays it out (one
element per item, indentation by depth, HINT always present, TYPE only when
it differs from the encoded title); loading and saving it changes only the
applicability entries that loading raises to cover the descendants. Items nest realistically (mostly 2 to 6 levels below the root),
carry document flags and applicability entries, and have texts of a few
hundred bytes with inline markup, trace blocks and entities; one item in
every K (default 2000) has a text of several hundred kilobytes. 100 000
items give about 60 MB. The same seed always gives the same file.

Some titles hold characters that the format encodes as "&#NN;" in element
names, which a general XML parser rejects; --plain-titles leaves them out so
that an XML parser can read the file as it stands.

--trace makes every item a traceable one (high-level and low-level
requirements, design elements and test cases in turn) whose text begins with
its label, [L1], [L2] and so on, and whose trace block names the label of
the item before it and a source file: the trace graph of the file has one
link per item, in one long chain.
"""

import argparse
import random
import sys

DOCUMENTS = ["PSAC", "SDP", "SVP", "SCMP", "SQAP", "SRS", "SDS", "SCS",
             "SRD", "DD", "SVCP", "SECI", "SCI", "SAS"]
APPLICABILITY = ["A1", "A2", "A3", "BA", "BB", "BC", "BD", "BE"]
WORDS = ("the software shall provide requirement design verification test case "
         "objective independence configuration control review analysis coverage "
         "structural decision condition interface partition memory timing stack "
         "usage data coupling control flow baseline problem report tool "
         "qualification level assurance hardware target processor compiler "
         "linker loader sensor actuator display channel monitor fault recovery "
         "watchdog timer interrupt latency bus message frame checksum").split()
TYPES = ["TBD", "Figure", "Requirement", "Test_Case", "Project_Overall_Information"]
TRACE_TYPES = ["TBD_High-Level_Requirement", "TBD_Low-Level_Requirement", "TBD_Design_Element", "TBD_Test_Case"]


def encode_name(plain):
    """Title or hint as the writer encodes it."""
    out = []
    for ch in plain:
        if ch == " ":
            out.append("_")
        elif ch.isascii() and (ch.isalnum() or ch == "-"):
            out.append(ch)
        else:
            out.append("&#%d;" % ord(ch))
    return "".join(out)


def escape_text(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


class Generator:
    def __init__(self, rng, big_every, big_kb, plain_titles, trace=False):
        self.rng = rng
        self.trace = trace
        self.plain_titles = plain_titles
        self.big_every = big_every
        self.big_kb = big_kb
        self.count = 0

    def sentence(self, words):
        w = self.rng.choices(WORDS, k=words)
        w[0] = w[0].capitalize()
        return " ".join(w) + "."

    def paragraph(self, target_bytes):
        rng = self.rng
        parts = []
        size = 0
        while size < target_bytes:
            s = self.sentence(rng.randint(6, 16))
            roll = rng.random()
            if roll < 0.15:
                s = s.replace(" shall ", " <emphasis>shall</emphasis> ", 1)
            elif roll < 0.22:
                s += " See <xref linkend=\"REQ-%d\"/> & notes." % rng.randint(1, 9999)
            elif roll < 0.27:
                s += "\n<trace>HLR-%04d, LLR-%04d</trace>" % (rng.randint(1, 9999), rng.randint(1, 9999))
            parts.append(s)
            size += len(s) + 1
        return "\n".join(parts) if rng.random() < 0.5 else " ".join(parts)

    def text(self):
        body = self.plain_text()
        if not self.trace:
            return body
        index = self.count
        traced = "[L%d], src_%d.c" % (index - 1, index % 97) if index > 1 else "SYS-1"
        return "[L%d] %s\n<trace>%s</trace>" % (index, body or "The software shall.", traced)

    def plain_text(self):
        self.count += 1
        if self.big_every and self.count % self.big_every == 0:
            # Sizes cycle through five steps up to big_kb, so that files of
            # different item counts have the same mix of large texts.
            step = (self.count // self.big_every) % 5
            return self.paragraph(self.big_kb * 1024 * (3 + step) // 7)
        if self.rng.random() < 0.08:
            return ""
        return self.paragraph(self.rng.randint(120, 520))

    def start_tag(self, depth, index):
        rng = self.rng
        words = rng.choices(WORDS, k=rng.randint(1, 4))
        title = " ".join(w.capitalize() for w in words) + " %d" % index
        if rng.random() < 0.05 and not self.plain_titles:
            title += " (A)"  # an encoded name: "&#40;A&#41;"
        encoded = encode_name(title)
        parts = [" " * depth, "<", encoded]
        if self.trace:
            parts.append(' TYPE="%s"' % TRACE_TYPES[index % len(TRACE_TYPES)])
        elif rng.random() < 0.2:
            parts.append(' TYPE="%s"' % rng.choice(TYPES))
        hint = "" if rng.random() < 0.3 else "Describe the " + " ".join(rng.choices(WORDS, k=rng.randint(2, 6)))
        parts.append(' HINT="%s"' % encode_name(hint))
        for name in DOCUMENTS:
            if rng.random() < 0.12:
                parts.append(' %s="YES"' % name)
        for i, name in enumerate(APPLICABILITY):
            if i >= 3 and rng.random() < 0.6:
                value = rng.choice(["Y2", "Y1", "YN", "I2", "I1", "IN", "N2", "N1"])
                parts.append(' %s="%s"' % (name, value))
        parts.append(">")
        return encoded, "".join(parts)


def write_dataset(out, items, seed, big_every, big_kb, max_depth, plain_titles, trace=False):
    rng = random.Random(seed)
    gen = Generator(rng, big_every, big_kb, plain_titles, trace)
    out.write('<Rurirud_Project HINT="">\n')
    # Items are written in pre-order, so only the open path is kept: the
    # items whose children are being written, as (encoded title, depth).
    path = []
    last = None  # the latest item; its end tag depends on what follows
    for index in range(1, items + 1):
        if last is not None:
            last_encoded, last_depth = last
            if last_depth < max_depth and rng.random() < (0.45 if last_depth < 3 else 0.25):
                out.write("\n")
                path.append(last)
            else:
                out.write("</%s>\n" % last_encoded)
                while path and rng.random() < 0.3:
                    closed, closed_depth = path.pop()
                    out.write(" " * closed_depth + "</%s>\n" % closed)
        depth = len(path) + 1
        encoded, tag = gen.start_tag(depth, index)
        out.write(tag + escape_text(gen.text()))
        last = (encoded, depth)
    if last is not None:
        out.write("</%s>\n" % last[0])
    while path:
        closed, closed_depth = path.pop()
        out.write(" " * closed_depth + "</%s>\n" % closed)
    out.write("</Rurirud_Project>\n")


def main():
    parser = argparse.ArgumentParser(description="Write a synthetic project dataset.")
    parser.add_argument("--items", type=int, required=True, help="number of items below the root")
    parser.add_argument("--out", required=True, help="file to write ('-' for standard output)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--big-every", type=int, default=2000, help="one item in K gets a large text (0: none)")
    parser.add_argument("--big-kb", type=int, default=300, help="largest size of a large text, in KB")
    parser.add_argument("--max-depth", type=int, default=7)
    parser.add_argument("--plain-titles", action="store_true",
                        help="only letters, digits and spaces in titles, so that element names are plain XML names")
    parser.add_argument("--trace", action="store_true",
                        help="traceable items only, each labelled and tracing to the one before it")
    args = parser.parse_args()
    if args.out == "-":
        write_dataset(sys.stdout, args.items, args.seed, args.big_every, args.big_kb, args.max_depth, args.plain_titles,
                      args.trace)
    else:
        with open(args.out, "w", encoding="latin-1", newline="\n") as out:
            write_dataset(out, args.items, args.seed, args.big_every, args.big_kb, args.max_depth, args.plain_titles,
                          args.trace)


if __name__ == "__main__":
    main()
