#!/usr/bin/env python3
"""Draws the editor's button pictures and writes them as XPM files.

Run from this directory: python3 make_images.py
Each picture is drawn on a small canvas with a handful of colours chosen to
read well on a light theme; the XPM files are committed beside this script.
"""
import math

PALETTE = {
    ' ': 'None',      # transparent
    'k': '#202020',   # near-black outline
    'g': '#808080',   # mid grey
    'l': '#C8C8C8',   # light grey
    'w': '#FFFFFF',
    'y': '#F2C811',   # box yellow
    'o': '#9C7A00',   # box outline
    'r': '#D01010',   # red
    'b': '#1F4E9C',   # diskette blue
    'c': '#7FB2E5',   # light blue
    'n': '#2E8B2E',   # green
}

# 5x7 glyphs for the letter buttons.
GLYPHS = {
    '<': ["...", "..#", ".#.", "#..", ".#.", "..#", "..."],
    '>': ["...", "#..", ".#.", "..#", ".#.", "#..", "..."],
    '(': [".#", "#.", "#.", "#.", "#.", "#.", ".#"],
    ')': ["#.", ".#", ".#", ".#", ".#", ".#", "#."],
    '{': [".##", "#..", "#..", "#..", "#..", "#..", ".##"],
    '}': ["##.", "..#", "..#", "..#", "..#", "..#", "##."],
    'M': ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    'E': ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    'C': [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    'L': ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    'D': ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    'T': ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    'f': ["..##", ".#..", "####", ".#..", ".#..", ".#..", ".#.."],
    'I': ["###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"],
}

# 7x11 digits for the control-category pictures.
DIGITS = {
    '1': ["...#...", "..##...", ".#.#...", "...#...", "...#...", "...#...",
          "...#...", "...#...", "...#...", "...#...", ".#####."],
    '2': [".#####.", "#.....#", "......#", "......#", ".....#.", "....#..",
          "...#...", "..#....", ".#.....", "#......", "#######"],
}


class Canvas:
    def __init__(self, w, h, fill=' '):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill, outline=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                self.set(x, y, outline if (edge and outline) else fill)

    def hline(self, x0, x1, y, c, thick=1):
        for t in range(thick):
            for x in range(x0, x1 + 1):
                self.set(x, y + t, c)

    def vline(self, x, y0, y1, c, thick=1):
        for t in range(thick):
            for y in range(y0, y1 + 1):
                self.set(x + t, y, c)

    def line(self, x0, y0, x1, y1, c, thick=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            for dx in range(thick):
                for dy in range(thick):
                    self.set(x + dx, y + dy, c)

    def text(self, x, y, s, c, glyphs=GLYPHS, bold=True, colours=None):
        """Draws `s`; bold strokes are two pixels wide. `colours` may give
        a colour per character."""
        for i, ch in enumerate(s):
            if ch == ' ':
                x += 2
                continue
            g = glyphs[ch]
            colour = colours[i] if colours else c
            for gy, row in enumerate(g):
                for gx, v in enumerate(row):
                    if v == '#':
                        self.set(x + gx, y + gy, colour)
                        if bold:
                            self.set(x + gx + 1, y + gy, colour)
            x += len(g[0]) + (2 if bold else 1)

    def circle(self, cx, cy, r, c, filled=False, width=1.6):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x - cx, y - cy)
                if (filled and d <= r) or (not filled and r - width / 2 <= d <= r + width / 2):
                    self.set(x, y, c)

    def xpm(self, name):
        used = sorted({c for row in self.px for c in row})
        lines = ['/* XPM */', 'static const char* const %s_xpm[] = {' % name,
                 '"%d %d %d 1",' % (self.w, self.h, len(used))]
        for c in used:
            lines.append('"%s c %s",' % (c, PALETTE[c]))
        for i, row in enumerate(self.px):
            lines.append('"%s"%s' % (''.join(row), ',' if i + 1 < self.h else ''))
        lines.append('};')
        return '\n'.join(lines) + '\n'


def arrow_right(cv, x, y, c):
    """Head of an arrow pointing right with its tip at (x, y)."""
    for i in range(4):
        cv.vline(x - i, y - i, y + i, c)


def box(cv, x0, y0, x1, y1):
    cv.rect(x0, y0, x1, y1, 'y', 'o')


def add_item(second_box=False):
    cv = Canvas(16, 16)
    box(cv, 1, 1, 10, 6)
    # A red arrow leaving the box, turning under it and pointing right.
    cv.vline(3, 7, 12, 'r', 2)
    cv.hline(3, 11, 11, 'r', 2)
    arrow_right(cv, 14, 11, 'r')
    cv.vline(14, 11, 12, 'r')
    if second_box:
        cv.rect(11, 2, 15, 6, 'c', 'b')
    return cv


def add_sub_item(second_box=False):
    cv = Canvas(16, 16)
    box(cv, 1, 1, 9, 5)
    # The arrow goes down and leads one level in, into a box below.
    cv.vline(3, 6, 12, 'r', 2)
    cv.hline(3, 8, 11, 'r', 2)
    arrow_right(cv, 10, 11, 'r')
    cv.vline(10, 11, 12, 'r')
    box(cv, 11, 8, 15, 14)
    if second_box:
        cv.rect(11, 1, 15, 5, 'c', 'b')
    return cv


def delete():
    cv = Canvas(16, 16)
    cv.line(2, 2, 12, 12, 'r', 3)
    cv.line(12, 2, 2, 12, 'r', 3)
    return cv


def save():
    cv = Canvas(16, 16)
    cv.rect(1, 1, 14, 14, 'b', 'k')
    cv.rect(4, 1, 11, 6, 'w', 'k')      # label
    cv.rect(9, 2, 10, 5, 'g')           # shutter slot
    cv.rect(3, 9, 12, 14, 'l', 'k')     # metal shutter
    cv.set(14, 1, ' ')
    return cv


def build():
    cv = Canvas(16, 16)
    cv.line(3, 13, 12, 2, 'k', 2)
    cv.line(2, 14, 3, 13, 'o', 2)
    cv.set(13, 1, 'r'); cv.set(12, 1, 'r'); cv.set(13, 2, 'r')
    return cv


def search():
    cv = Canvas(16, 16)
    cv.rect(2, 1, 13, 14, 'w', 'k')
    for y in (4, 6, 8, 10, 12):
        cv.hline(4, 11 if y != 12 else 8, y, 'g')
    return cv


def find_again():
    cv = Canvas(16, 16)
    cv.circle(6, 6, 4.5, 'c', filled=True)
    cv.circle(6, 6, 4.5, 'k', width=1.6)
    cv.line(9, 9, 13, 13, 'k', 2)
    return cv


def triangle(pointing_right):
    cv = Canvas(16, 16)
    for i in range(7):
        x = 4 + i if pointing_right else 11 - i
        cv.vline(x, 1 + i, 14 - i, 'k')
    return cv


def letters(s, w=18, h=15):
    """Bold letters in near-black between brackets in blue."""
    cv = Canvas(w, h)
    width = sum(len(GLYPHS[ch][0]) + 2 for ch in s) - 1
    colours = ['k' if ch.isalpha() else 'b' for ch in s]
    cv.text((w - width) // 2, (h - 7) // 2, s, 'k', colours=colours)
    return cv


def table():
    cv = Canvas(16, 16)
    cv.rect(1, 2, 14, 13, 'w', 'k')
    cv.rect(1, 2, 14, 4, 'c', 'k')
    for x in (5, 10):
        cv.vline(x, 2, 13, 'k')
    for y in (7, 10):
        cv.hline(1, 14, y, 'k')
    return cv


def bullet_list():
    cv = Canvas(16, 16)
    for y in (2, 7, 12):
        cv.rect(1, y, 2, y + 1, 'r')
        cv.hline(5, 14, y, 'k', 2)
    return cv


def graphic():
    cv = Canvas(16, 16)
    cv.rect(0, 1, 15, 14, 'o')
    cv.rect(2, 3, 13, 12, 'c')
    cv.circle(10, 5.5, 1.4, 'y', filled=True)
    for i in range(6):
        cv.hline(2 + i, 10 - i, 12 - i, 'n')
    return cv


def hyperlink():
    cv = Canvas(16, 16)
    cv.circle(7.5, 7.5, 6.2, 'b', width=1.5)
    cv.circle(8, 7.5, 2.2, 'b', width=1.4)
    cv.vline(10, 5, 10, 'b', 2)
    for x in range(11, 15):
        cv.set(x, 10 - (x - 11) // 2, ' ')
    cv.hline(10, 13, 10, 'b')
    return cv


def footnote():
    cv = Canvas(16, 15)
    for y in (5, 8, 11):
        cv.hline(1, 10 if y == 5 else 14, y, 'k')
    cv.text(11, 1, 'I', 'r', {'I': [".#.", "##.", ".#.", ".#.", "###"]})
    return cv


def long_dash():
    cv = Canvas(16, 15)
    cv.hline(1, 14, 7, 'k', 2)
    return cv


def applicability(kind):
    """25 by 25, white: blank, open circle, filled circle, or circled digit."""
    cv = Canvas(25, 25, 'w')
    if kind == 'blank':
        return cv
    filled = kind == 'filled'
    cv.circle(12, 12, 9.5, 'k', filled=filled, width=2.4)
    if kind in DIGITS:
        cv.text(8, 7, kind, 'k', DIGITS)
    return cv


def main():
    pictures = {
        'add_item': add_item(),
        'add_sub_item': add_sub_item(),
        'add_custom_item': add_item(second_box=True),
        'add_custom_sub_item': add_sub_item(second_box=True),
        'delete_item': delete(),
        'save_dataset': save(),
        'build_documents': build(),
        'search': search(),
        'find_again': find_again(),
        'back': triangle(False),
        'next': triangle(True),
        'markup': letters('<M>'),
        'emphasis': letters('<E>'),
        'command': letters('<C>'),
        'coding': letters('f()'),
        'listing': letters('{L}'),
        'docbook': letters('<D>', 16),
        'trace': letters('<T>', 16),
        'table': table(),
        'list': bullet_list(),
        'graphic': graphic(),
        'hyperlink': hyperlink(),
        'footnote': footnote(),
        'long_dash': long_dash(),
        'applicability_blank': applicability('blank'),
        'objective_yes': applicability('open'),
        'objective_independent': applicability('filled'),
        'category_cc2': applicability('2'),
        'category_cc1': applicability('1'),
    }
    for name, cv in pictures.items():
        with open(name + '.xpm', 'w') as f:
            f.write(cv.xpm(name))


if __name__ == '__main__':
    main()
