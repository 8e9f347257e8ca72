"""Outline sections described apart from any standard's objective levels,
turned into items by one framework, and the edits with which one outline
takes another's sections and states only what differs.

A `Section` names its documents and the objectives it serves; what a level
asks of it (its entries) is known only once a `Framework` gives the levels
of those objectives.  So the DO-178C outline can take a DO-178B section,
whose entries it computes from its own objective table, and change no more
than the hints, objectives and sub-sections that differ.
"""

import copy

from engine import Item, make_entry, entry_from_code, CC1, CC2

OBJECTIVE_VALUE = {"I": 2, "Y": 1, "-": 0}
CC_VALUE = {"1": CC1, "2": CC2, "-": 0}


class Section:
    """One outline item.  `docs` and `objectives` ("table.number") are
    space-separated lists.  `document` names the document a top-level group
    holds (it then opens with that document's opening sections); a group
    (`group=True`) is no section itself and serves no objective."""

    def __init__(self, title, docs, objectives, hint, children=(), type=None, text=None, e=False,
                 independent_only=False, explicit=None, group=False, document=None):
        self.title = title
        self.docs = docs
        self.objectives = objectives
        self.hint = hint
        self.children = list(children)
        self.type = type
        self.text = text
        self.e = e
        self.independent_only = independent_only
        self.explicit = explicit
        self.group = group
        self.document = document


class Framework:
    """What turns sections into items: `levels` maps "table.number" to what
    levels A to D ask ("I", "Y" or "-" each), `document_cc` a document code
    to its control category per level, `codes` the document codes in index
    order, and `opening(title, code)` the items a document group opens with."""

    def __init__(self, levels, document_cc, codes, opening):
        self.levels = levels
        self.document_cc = document_cc
        self.codes = codes
        self.opening = opening

    def applicability(self, docs, objectives, independent_only=False, level_e=False, explicit=None):
        """An item's entries: per level the strictest value of its objectives
        with the strictest control category of its documents."""
        entries = [0] * 8
        for index in range(4):
            value = 0
            for key in objectives:
                v = OBJECTIVE_VALUE[self.levels[key][index]]
                if independent_only and v != 2:
                    v = 0
                value = max(value, v)
            if value == 0:
                continue
            category = max([CC_VALUE[self.document_cc[d][index]] for d in docs] or [0]) or CC2
            entries[3 + index] = make_entry(value, category)
        if level_e:
            entries[7] = entry_from_code("N2")
        for level, code in (explicit or {}).items():
            entries[3 + "ABCDE".index(level)] = entry_from_code(code)
        return entries

    def item(self, section):
        """The item tree of `section`."""
        children = [self.item(child) for child in section.children]
        if section.group:
            opening = self.opening(section.title, section.document) if section.document else []
            return Item(section.title, hint=section.hint, children=opening + children)
        doc_list = section.docs.split()
        keys = section.objectives.split()
        text = section.text
        if text is None:
            text = "TBD" if not children or (section.type or "").startswith("TBD") else ""
        # Independence alone addresses no objective; such an item serves none.
        served = [] if section.independent_only else ["A-" + key for key in keys]
        return Item(section.title, hint=section.hint, type=section.type, text=text,
                    documents=[self.codes.index(d) for d in doc_list],
                    entries=self.applicability(doc_list, keys, section.independent_only, section.e,
                                               section.explicit),
                    children=children, objectives=served)


# ------------------------------------------------------------------ edits
#
# A path names a section below the one edited by its chain of titles: a
# string for a child, a tuple for a deeper one, () for the section itself.

def derive(base, *edits):
    """A copy of the section `base` with `edits` applied in order."""
    section = copy.deepcopy(base)
    for edit in edits:
        edit(section)
    return section


def _steps(path):
    return (path,) if isinstance(path, str) else tuple(path)


def _find(section, steps):
    for title in steps:
        matches = [c for c in section.children if c.title == title]
        if len(matches) != 1:
            raise KeyError("no single section %r under %r" % (title, section.title))
        section = matches[0]
    return section


def _parent_and_index(section, path):
    steps = _steps(path)
    if not steps:
        raise ValueError("the edited section itself has no place among siblings")
    parent = _find(section, steps[:-1])
    target = _find(parent, steps[-1:])
    return parent, parent.children.index(target)


def change(path, **fields):
    """Sets fields (hint, objectives, children, text, ...) of the section at `path`."""
    def edit(section):
        target = _find(section, _steps(path))
        for name, value in fields.items():
            if not hasattr(target, name):
                raise AttributeError("a section has no field %r" % name)
            setattr(target, name, list(value) if name == "children" else value)
    return edit


def replace(path, *new):
    """Puts the `new` sections in the place of the section at `path`."""
    def edit(section):
        parent, index = _parent_and_index(section, path)
        parent.children[index:index + 1] = list(new)
    return edit


def insert_after(path, *new):
    """Places `new` sections right after the section at `path`."""
    def edit(section):
        parent, index = _parent_and_index(section, path)
        parent.children[index + 1:index + 1] = list(new)
    return edit


def insert_before(path, *new):
    """Places `new` sections right before the section at `path`."""
    def edit(section):
        parent, index = _parent_and_index(section, path)
        parent.children[index:index] = list(new)
    return edit


def append(path, *new):
    """Adds `new` sections after the last child of the section at `path`."""
    def edit(section):
        _find(section, _steps(path)).children.extend(new)
    return edit


def remove(path):
    """Drops the section at `path` with its sub-sections."""
    def edit(section):
        parent, index = _parent_and_index(section, path)
        del parent.children[index]
    return edit
