"""Compares the frameworks' objective tables with the reference tables in
tests/framework/reference/, row by row: what each level asks (applicability
and independence), the paragraph, the output data items and the confidence
of DO-178B and DO-178C Annex A; the DO-254 objectives per process section,
their levels and confidence, and the control category of every Appendix A
data item per level.

A difference that the outline makes on purpose is listed in DELIBERATE with
its reason; any other difference is a problem that `make-templates.py
--check` reports.
"""

import re

from engine import read_tsv

CONFIDENCE = {"H": "high", "M": "medium", "L": "low"}

# (framework, objective or data item, what) -> why the outline differs.
DELIBERATE = {
    ("DO-254", "6.1-1", "confidence"):
        "independence at levels A and B in validating derived requirements is a low-confidence reading",
    ("DO-254", "6.1-2", "confidence"):
        "independence at levels A and B in validating derived requirements is a low-confidence reading",
}

# The DO-254 objectives whose verification or validation levels A and B do
# with independence (Appendix A: "Independence in verification", "... in
# validation of derived requirements").
DO254_INDEPENDENT = {"6.1-1", "6.1-2", "6.2-1"}
# The reference lists certification liaison as its purpose (9-1) and the
# contents of 9.1 to 9.4; the outline's 9-2 and 9-3 are 9.1 and 9.2, while
# 9.3 and 9.4 (the data submitted and kept) are met through the HAS and the
# configuration index, not as objectives of their own.
DO254_LIAISON = {"9-2": "9.1", "9-3": "9.2"}
# Appendix B's methods, in the reference's order, are the outline's B-1 to B-6.
DO254_METHODS_FIRST = "B-1"
# Data items the outline names otherwise than the reference.
DO254_DATA_NAMES = {"hardware accomplishment summary": "HAS"}


def _differ(problems, framework, key, what, mine, theirs):
    if mine != theirs and (framework, key, what) not in DELIBERATE:
        problems.append("%s %s: %s is %r, the reference says %r" % (framework, key, what, mine, theirs))


def compare_annex_a(framework, rows, path):
    """The rows of a DO-178B or DO-178C objective table against an Annex A
    reference TSV."""
    reference = read_tsv(path)
    problems = []
    mine_ids = [row["objective"] for row in rows]
    theirs_ids = [row["objective"] for row in reference]
    if mine_ids != theirs_ids:
        problems.append("%s: the objectives are %s, the reference has %s" % (framework, mine_ids, theirs_ids))
    by_id = {row["objective"]: row for row in reference}
    for row in rows:
        theirs = by_id.get(row["objective"])
        if theirs is None:
            continue
        key = row["objective"]
        levels = "".join(row["level_" + level] for level in "abcd")
        _differ(problems, framework, key, "levels A to D", levels, "".join(theirs[level] for level in "ABCD"))
        _differ(problems, framework, key, "output", row["output"], theirs["output"])
        _differ(problems, framework, key, "paragraph", row["paragraph"], theirs["section_ref"])
        _differ(problems, framework, key, "confidence", row["confidence"], theirs["confidence"])
    return problems


def _markdown_rows(text, heading):
    """The cells of the table rows below the first heading that starts with
    `heading`, up to the next heading of that depth."""
    depth = len(heading) - len(heading.lstrip("#"))
    rows, inside = [], False
    for line in text.splitlines():
        if line.startswith("#"):
            if inside and len(line) - len(line.lstrip("#")) <= depth:
                break
            inside = inside or line.startswith(heading)
            continue
        if inside and line.startswith("|") and not re.match(r"^\|[-| ]+\|$", line):
            rows.append([cell.strip() for cell in line.strip().strip("|").split("|")])
    return rows


def _confidence(cell):
    return CONFIDENCE.get(cell.strip()[:1], cell)


def _category(cell):
    found = re.search(r"HC([12])", cell)
    return found.group(1) if found else "-"


def compare_do254(table, data_items, path):
    """The DO-254 outline's OBJECTIVE_TABLE rows (identifier, description,
    levels, outputs, confidence) and DATA_ITEMS (name -> categories per
    level, confidence) against the reference's sections 1 to 3."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    problems = []
    objectives = {}
    for cells in _markdown_rows(text, "## 1."):
        if cells[0] in ("#", "Objective") or cells[0].startswith("#"):
            continue
        objectives[cells[0]] = _confidence(cells[-1])
    methods = [cells for cells in _markdown_rows(text, "## 3.") if cells[0] != "Method"]
    method_ids = ["B-%d" % n for n in range(int(DO254_METHODS_FIRST[2:]), len(methods) + 1)]
    for n, cells in zip(method_ids, methods):
        objectives[n] = _confidence(cells[-1])
    mine = [row[0] for row in table]
    expected = [key for key in objectives if key not in ("9.3", "9.4")]
    expected = [next((m for m, r in DO254_LIAISON.items() if r == key), key) for key in expected]
    if mine != expected:
        problems.append("DO-254: the objectives are %s, the reference gives %s" % (mine, expected))
    for objective, _, levels, _, confidence in table:
        reference_key = DO254_LIAISON.get(objective, objective)
        if reference_key in objectives:
            _differ(problems, "DO-254", objective, "confidence", confidence, objectives[reference_key])
        if objective.startswith("B-"):
            asked = "YY--"
        else:
            asked = "IIYY" if objective in DO254_INDEPENDENT else "YYYY"
        _differ(problems, "DO-254", objective, "levels A to D", levels, asked)
    reference_items = {}
    for cells in _markdown_rows(text, "## 2."):
        if cells[0] in ("Data item", "Topic") or len(cells) != 7:
            continue
        name = DO254_DATA_NAMES.get(cells[0].lower(), cells[0].lower())
        reference_items[name] = ("".join(_category(c) for c in cells[2:6]), _confidence(cells[6]))
    mine_items = {name.lower() if name != "HAS" else name: value for name, value in data_items.items()}
    if sorted(mine_items) != sorted(reference_items):
        problems.append("DO-254: the data items are %s, the reference gives %s"
                        % (sorted(mine_items), sorted(reference_items)))
    for name, (categories, confidence) in mine_items.items():
        if name in reference_items:
            _differ(problems, "DO-254", name, "categories A to D", categories, reference_items[name][0])
            _differ(problems, "DO-254", name, "confidence", confidence, reference_items[name][1])
    return problems
