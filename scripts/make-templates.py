#!/usr/bin/env python3
"""Writes the framework templates and the example datasets from the
outlines in scripts/templates/, in the dataset file format.

    scripts/make-templates.py            write every file
    scripts/make-templates.py --check    fail if a committed file differs
    scripts/make-templates.py --stats    print item, section and level counts
    scripts/make-templates.py --differences
                                         list how the DO-178C objectives differ
                                         from DO-178B's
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
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(relative)
            except OSError:
                stale.append(relative)
        elif not stats:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    if stale:
        print("out of date (run scripts/make-templates.py): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
