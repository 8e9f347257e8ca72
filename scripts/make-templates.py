#!/usr/bin/env python3
"""Writes the framework templates, their objective tables and the
example datasets from the outlines in scripts/templates/.

    scripts/make-templates.py            write every file
    scripts/make-templates.py --check    fail if a committed file differs, or
                                         an objective table differs from the
                                         tables of its test or from the
                                         reference tables in
                                         tests/framework/reference/, row by
                                         row (reference_tables.py lists the
                                         deliberate differences)
    scripts/make-templates.py --stats    print item, section and level counts
    scripts/make-templates.py --differences
                                         list how the DO-178C objectives differ
                                         from DO-178B's

Objective tables.  Beside each template lies its objective table, named
after it with ".xml" replaced by ".objectives.tsv" (.template.xml gives
.template.objectives.tsv).  It is tab-separated ASCII, one line per
objective in the standard's order, after a header line naming the columns:

    objective    identifier, e.g. A-3.1 (DO-178B/C Annex A) or 5.1-2 (DO-254)
    table        the table or process section, e.g. A-3 or 5.1
    number       the number within it, e.g. 1
    description  a short description in our own words
    level_a .. level_d
                 what the level asks: "I" with independence, "Y" yes,
                 "-" not required
    output       the output data items, separated by ", "
    control_a .. control_d
                 the strictest control category of those data at the level:
                 CC1, CC2 (DO-178B/C), HC1, HC2 (DO-254), or "-"
    do178b       the DO-178B objective it corresponds to (DO-178C tables)
    confidence   high, medium or low; low means "to confirm against the
                 standard"
    items        the template items that carry the objective, separated by
                 spaces; each is named by its chain of types from the
                 top-level item down, joined by "/"
    roles        the role of each of those items, in the same order: plan,
                 procedure or result
    paragraph    the paragraph of the standard that states the objective
                 (DO-254: its process section, 9.1 and 9.2 for liaison,
                 "Appendix B" for the additional assurance of levels A, B)
    table_title  the title of its table or process section, in our words
    controls     the control category of each output data item per level,
                 one entry per output in the order of "output", joined by
                 "; ": NAME=A/B/C/D, each of A..D a category or "-" where
                 the objective is not required or the level calls for no
                 such data, e.g. "SVCP=CC1/CC1/CC2/CC2; SVR=CC2/CC2/CC2/CC2".
                 The categories are those of the data items (DATA_ITEM_CC,
                 DATA_ITEMS in the outlines), so each data item keeps its
                 own; a DO-254 objective whose data a level does not call
                 for names the plan that holds it there (4.1-2: the
                 standards at A and B, the Hardware Design Plan at C, D).

Readers find columns by their header name, so columns may be added.  An item
carries the objectives its outline names that none of its descendants names,
so each objective sits at the most specific items.  A dataset item finds its
objectives through its template match (the chain of types from the root);
an item without one (for example a custom "TBD" item) has those of its
nearest ancestor that has one.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.join(HERE, "templates"))

import engine  # noqa: E402
import do178b_outline  # noqa: E402
import do178c_outline  # noqa: E402
import do254_outline  # noqa: E402
import examples  # noqa: E402
import reference_tables  # noqa: E402

# (objective table, outline module, its test's tables), all relative to the repository.
OBJECTIVE_TABLES = [
    ("framework/.template.objectives.tsv", do178b_outline,
     ["tests/framework/objectives-do178b.tsv", "tests/framework/controls-do178b.tsv"]),
    ("framework/.template254.objectives.tsv", do254_outline,
     ["tests/framework/objectives-do254.tsv", "tests/framework/controls-do254.tsv"]),
    ("framework/do178c/.template.objectives.tsv", do178c_outline,
     ["tests/framework/objectives-do178c.tsv", "tests/framework/controls-do178c.tsv"]),
]
REFERENCE = "tests/framework/reference/"


def reference_problems(module, rows):
    """How an objective table differs from its reference table."""
    if module is do254_outline:
        data_items = {name: value for name, value in do254_outline.DATA_ITEMS.items()}
        return reference_tables.compare_do254(do254_outline.OBJECTIVE_TABLE, data_items,
                                              os.path.join(ROOT, REFERENCE, "do254-objectives.md"))
    name = "DO-178B" if module is do178b_outline else "DO-178C"
    path = os.path.join(ROOT, REFERENCE, "%s-annex-a.tsv" % name.lower().replace("-", ""))
    return reference_tables.compare_annex_a(name, rows, path)


def trees():
    """(path relative to the repository, tree, document codes, is a template)."""
    do178b = do178b_outline.outline()
    do254 = do254_outline.outline()
    do178c = do178c_outline.outline()
    return [
        ("framework/.template.xml", do178b, engine.DO178B_CODES, True),
        ("framework/.template254.xml", do254, engine.DO254_CODES, True),
        ("framework/do178c/.template.xml", do178c, engine.DO178B_CODES, True),
        ("examples/fuel-quantity/fuel-quantity.xml", examples.fuel_quantity(do178b_outline.outline()),
         engine.DO178B_CODES, False),
        ("examples/pump-controller/pump-controller.xml",
         examples.pump_controller(do254_outline.outline()), engine.DO254_CODES, False),
        ("examples/brake-temperature/brake-temperature.xml",
         examples.brake_temperature(do178c_outline.outline()), engine.DO178B_CODES, False),
    ]


def differs(path, data):
    """True when the file at `path` is missing or holds other bytes than `data`."""
    try:
        with open(path, "rb") as f:
            return f.read() != data
    except OSError:
        return True


def main(argv):
    # Also a check: every DO-178C row names a DO-178B objective that exists.
    differences = do178c_outline.differences_from_do178b(do178b_outline.OBJECTIVES)
    if "--differences" in argv:
        print("\n".join(differences))
        return 0
    check = "--check" in argv
    stats = "--stats" in argv
    stale = []
    for relative, tree, codes, is_template in trees():
        if is_template:
            engine.check_template_types(tree)
        engine.check_documents(tree)
        data = engine.write_dataset(tree)
        path = os.path.join(ROOT, relative)
        if stats:
            print("%s\n%s\n" % (relative, engine.statistics(tree, codes)))
        if check:
            if differs(path, data):
                stale.append(relative)
        elif not stats:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    for relative, module, test_tables in OBJECTIVE_TABLES:
        rows = engine.objective_rows(module.outline(), module.objective_table())
        data = engine.write_objective_table(rows)
        path = os.path.join(ROOT, relative)
        if check:
            problems = reference_problems(module, rows)
            for test_table in test_tables:
                problems += engine.compare_with_test_table(rows, os.path.join(ROOT, test_table))
            for problem in problems:
                print("%s: %s" % (relative, problem))
                stale.append(relative)
            if differs(path, data):
                stale.append(relative)
        elif not stats:
            with open(path, "wb") as f:
                f.write(data)
    if stale:
        stale = sorted(set(stale), key=stale.index)
        print("out of date (run scripts/make-templates.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
