"""Item trees for the framework templates and example datasets, and the
dataset file format they are written in.

The outlines (do178b_outline.py, do254_outline.py) and the examples build
trees of `Item`; `write_dataset` turns a tree into the exact bytes that the
program's own writer produces for it, so that loading a generated file and
saving it again changes nothing.  The checks at the bottom refuse trees that
would not survive that round trip or that would give invalid DocBook.
"""

import copy

DOCUMENT_ATTRIBUTES = ["PSAC", "SDP", "SVP", "SCMP", "SQAP", "SRS", "SDS", "SCS",
                       "SRD", "DD", "SVCP", "SECI", "SCI", "SAS"]
DO178B_CODES = ["PSAC", "SDP", "SVP", "SCMP", "SQAP", "SRS", "SDS", "SCS",
                "SRD", "SDD", "SVCP", "SECI", "SCI", "SAS"]
DO254_CODES = ["PHAC", "HDP", "HVVP", "HCMP", "HPAP", "RS", "HDS", "VVS",
               "HRD", "HDRD", "HTPR", "HATC", "HARS", "HAS"]
APPLICABILITY_ATTRIBUTES = ["A1", "A2", "A3", "BA", "BB", "BC", "BD", "BE"]
LEVELS = "ABCDE"          # entries 3..7
FIRST_LEVEL_ENTRY = 3

# Control-category values as the program stores them.
CC_NONE, CC2, CC1 = 0, 1, 2


def make_entry(objective, category):
    return (objective & 0x0F) | ((category & 0x0F) << 4)


def objective_of(entry):
    return entry & 0x0F


def category_of(entry):
    return (entry >> 4) & 0x0F


def entry_from_code(code):
    """Two characters as in the file: objective N/Y/I, category N/2/1."""
    objective = {"N": 0, "Y": 1, "I": 2}[code[0]]
    category = {"N": CC_NONE, "2": CC2, "1": CC1}[code[1]]
    return make_entry(objective, category)


def code_of_entry(entry):
    first = {1: "Y", 2: "I"}.get(objective_of(entry), "N")
    second = {1: "2", 2: "1"}.get(category_of(entry), "N")
    return first + second


def encode_name(text):
    """A title or hint as the file stores it."""
    out = []
    for ch in text:
        if ch == " ":
            out.append("_")
        elif ("a" <= ch <= "z") or ("A" <= ch <= "Z") or ("0" <= ch <= "9") or ch == "-":
            out.append(ch)
        else:
            out.append("&#%d;" % ord(ch))
    return "".join(out)


def escape_text(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


class Item:
    def __init__(self, title, hint="", text="", type=None, documents=(), entries=None, children=(),
                 objectives=()):
        self.title = title
        self.type = type if type is not None else encode_name(title)
        self.hint = hint
        self.text = text
        self.documents = set(documents)      # document indexes 0..13
        self.entries = list(entries) if entries else [0] * 8
        self.children = list(children)
        self.objectives = list(objectives)  # objective identifiers the item serves, e.g. "A-3.1"

    def is_traceable(self):
        return self.type.startswith("TBD")

    def walk(self):
        """Pre-order: the item, then its children's subtrees."""
        yield self
        for child in self.children:
            yield from child.walk()

    def find(self, *titles):
        """The descendant reached by following child titles."""
        item = self
        for title in titles:
            matches = [c for c in item.children if c.title == title]
            if not matches:
                raise KeyError("no item %r under %r" % (title, item.title))
            item = matches[0]
        return item

    def clone(self):
        return copy.deepcopy(self)


def raise_applicability(root):
    """What the loader does after reading: every item below the root covers
    its descendants, objective and control category taken separately."""
    def visit(item, depth):
        for child in item.children:
            visit(child, depth + 1)
            if depth > 0:
                for i in range(8):
                    mine, theirs = item.entries[i], child.entries[i]
                    item.entries[i] = make_entry(max(objective_of(mine), objective_of(theirs)),
                                                 max(category_of(mine), category_of(theirs)))
    visit(root, 0)


def prune_to_level(root, level):
    """Removes what `level` (a letter B..D) does not need, like the
    program's pruning after propagation."""
    entry = FIRST_LEVEL_ENTRY + LEVELS.index(level)

    def visit(item):
        kept = []
        for child in item.children:
            if child.entries[entry] != 0 or not any(child.entries):
                visit(child)
                kept.append(child)
        item.children = kept
    raise_applicability(root)
    visit(root)


# ---------------------------------------------------------------- writing

def _write_item(item, depth, out):
    indent = " " * depth
    name = encode_name(item.title)
    tag = [indent, "<", name]
    if item.type != name:
        tag.append(' TYPE="%s"' % item.type)
    tag.append(' HINT="%s"' % encode_name(item.hint))
    for i in range(14):
        if i in item.documents:
            tag.append(' %s="YES"' % DOCUMENT_ATTRIBUTES[i])
    for i in range(8):
        if item.entries[i]:
            tag.append(' %s="%s"' % (APPLICABILITY_ATTRIBUTES[i], code_of_entry(item.entries[i])))
    tag.append(">")
    start = "".join(tag)
    if len(start) - depth - 2 >= 4095:
        raise ValueError("start tag of %r too long for the reader" % item.title)
    out.append(start)
    out.append(escape_text(item.text))
    if item.children:
        out.append("\n")
        for child in item.children:
            _write_item(child, depth + 1, out)
        out.append(indent)
    out.append("</%s>\n" % name)


def write_dataset(root):
    """The file bytes of a whole tree; the root's fields other than its title
    are not stored by the reader, so they are written empty."""
    raise_applicability(root)
    check_round_trip(root)
    bare_root = Item(root.title, children=root.children)
    out = []
    _write_item(bare_root, 0, out)
    return "".join(out).encode("ascii")


# ----------------------------------------------------------------- checks

SPACE = " \t\n\v\f\r"


def check_round_trip(root):
    """Refuses what the reader would not give back unchanged, and titles that
    the trace utility's preprocessing cannot turn into XML names."""
    if root.text or root.hint:
        raise ValueError("the root keeps no text or hint")
    for item in root.walk():
        if item is root:
            continue
        where = item.title
        for ch in item.title + item.hint:
            if not (32 <= ord(ch) <= 126):
                raise ValueError("%r: only printable ASCII in titles and hints" % where)
        for ch in item.title:
            if ch in "&<>\"'" or (not ch.isalnum() and ch not in " -" and ord(ch) >= 100):
                raise ValueError("%r: character %r not allowed in a title" % (where, ch))
        if not item.title or item.title[0] in SPACE or item.title[-1] in SPACE:
            raise ValueError("%r: bad title" % where)
        if not item.hint:
            raise ValueError("%r: every item needs a hint" % where)
        if any(c in item.type for c in " \t\n\"<>") or not item.type:
            raise ValueError("%r: bad type %r" % (where, item.type))
        if item.text and (item.text[0] in SPACE or item.text[-1] in SPACE):
            raise ValueError("%r: text must not begin or end with white space" % where)
        if any(ord(c) > 126 or (ord(c) < 32 and c != "\n") for c in item.text):
            raise ValueError("%r: text must be ASCII" % where)


def check_template_types(root):
    """In a template, template matching follows types: siblings need
    distinct types, or the editor could never reach the later ones."""
    for item in root.walk():
        types = [c.type for c in item.children]
        dupes = {t for t in types if types.count(t) > 1}
        if dupes:
            raise ValueError("%r: siblings share the types %s" % (item.title, sorted(dupes)))


def section_has_content(item, doc):
    """A DocBook section needs a paragraph or a sub-section."""
    if item.text.strip():
        return True

    def gives_block(child):
        if child.type == "Project_Overall_Information":
            return False
        if doc in child.documents:
            return True
        return any(gives_block(grand) for grand in child.children)
    return any(gives_block(c) for c in item.children)


def check_documents(root, document_count=14):
    """Every document must have at least one section, and every section
    something inside it, at every level B..D as well as unpruned."""
    for level in ["A", "B", "C", "D"]:
        tree = root.clone()
        if level != "A":
            prune_to_level(tree, level)
        for doc in range(document_count):
            sections = [i for i in tree.walk() if doc in i.documents and i is not tree]
            if not sections:
                raise ValueError("level %s: document %d has no section" % (level, doc))
            for item in sections:
                if item.type == "Figure":
                    continue
                if not section_has_content(item, doc):
                    raise ValueError("level %s: %r would be an empty section in document %d"
                                     % (level, item.title, doc))


def statistics(root, codes):
    """Counts for reports: items, leaves, sections per document, leaves kept
    per level."""
    items = [i for i in root.walk() if i is not root]
    leaves = [i for i in items if not i.children]
    lines = ["items %d, leaves %d" % (len(items), len(leaves))]
    per_doc = []
    for doc in range(14):
        n = sum(1 for i in items if doc in i.documents and i.type != "Figure")
        per_doc.append("%s %d" % (codes[doc], n))
    lines.append("sections: " + ", ".join(per_doc))
    for item in leaves:
        item.counted_leaf = True
    kept = []
    for level in "BCD":
        tree = root.clone()
        prune_to_level(tree, level)
        kept.append("%s %d" % (level, sum(1 for i in tree.walk() if getattr(i, "counted_leaf", False))))
    for item in leaves:
        del item.counted_leaf
    lines.append("leaves kept: A %d, " % len(leaves) + ", ".join(kept))
    return "\n".join(lines)


# ------------------------------------------------------------- objectives

OBJECTIVE_COLUMNS = ["objective", "table", "number", "description",
                     "level_a", "level_b", "level_c", "level_d", "output",
                     "control_a", "control_b", "control_c", "control_d",
                     "do178b", "confidence", "items", "roles", "paragraph", "table_title", "controls"]

# What a carrier of an objective is: a plan says how the objective will be
# met, a procedure how it is done, a result (or record) shows it was done.
ROLES = ["plan", "procedure", "result"]

# The top-level groups that are plans or standards, with the output data item
# each one is when an objective names it among its outputs (then it is the
# objective's result: the planning objectives are met by the plans).
PLAN_GROUPS = {
    "Plan_for_Software_Aspects_of_Certification": ["PSAC"], "Software_Development_Plan": ["SDP"],
    "Software_Verification_Plan": ["SVP"], "Software_Configuration_Management_Plan": ["SCMP"],
    "Software_Quality_Assurance_Plan": ["SQAP"],
    "Software_Requirements_Standards": ["Software Requirements Standards"],
    "Software_Design_Standards": ["Software Design Standards"],
    "Software_Code_Standards": ["Software Code Standards"],
    "DO-330_Tool_Qualification": [], "DO-331_Model-Based_Development_and_Verification": [],
    "DO-332_Object-Oriented_Technology": [], "DO-333_Formal_Methods": [],
    "Plan_for_Hardware_Aspects_of_Certification": ["PHAC"], "Hardware_Design_Plan": ["Hardware Design Plan"],
    "Hardware_Validation_and_Verification_Plan": ["Hardware Validation Plan", "Hardware Verification Plan"],
    "Hardware_Configuration_Management_Plan": ["Hardware Configuration Management Plan"],
    "Hardware_Process_Assurance_Plan": ["Hardware Process Assurance Plan"],
    "Requirements_Standards": ["Requirements Standards"], "Hardware_Design_Standards": ["Hardware Design Standards"],
    "Validation_and_Verification_Standards": ["Validation and Verification Standards"],
    "Hardware_Archive_Standards": ["Hardware Archive Standards"],
}
# The groups that hold what was done: verification results, indexes and summaries.
RESULT_GROUPS = {"Software_Verification_Results", "Verification_Results_and_Trace_Data",
                 "Software_Accomplishment_Summary", "Software_Configuration_Index",
                 "Software_Life_Cycle_Environment_Configuration_Index", "Hardware_Accomplishment_Summary"}
# The part of the record forms (records_part.py): records are evidence.
RECORDS_GROUP = "Records"
# The groups of cases and procedures; in the hardware one, the results sit beside the procedures.
PROCEDURE_GROUPS = {"Software_Verification_Cases_and_Procedures", "Hardware_Test_Procedures_and_Results",
                    "Hardware_Acceptance_Test_Criteria"}
# The groups of the development outputs: they meet the development objectives;
# the verification objectives are met by reviewing them, so they carry those
# only through the test cases they hold.
ARTEFACT_GROUPS = {"Software_Requirements_Data", "Software_Design_Description", "Hardware_Requirements_Data",
                   "Hardware_Design_Representation_Data"}
DEVELOPMENT_TABLES = {"A-2", "5.1", "5.2", "5.3", "5.4", "5.5"}
RESULT_WORDS = ("Result", "Traceability_Data")

# The columns that state a standard's facts; a framework's test table holds
# them row by row and `make-templates.py --check` compares them. Its "roles"
# names the roles its carriers have, each once (plan, procedure, result).
CHECKED_COLUMNS = ["objective", "level_a", "level_b", "level_c", "level_d", "output",
                   "control_a", "control_b", "control_c", "control_d", "do178b", "confidence", "roles",
                   "paragraph", "controls"]


def controls_of(outputs, levels, categories, prefix):
    """The "controls" column: per output data item its control category at
    each level A to D, "NAME=CC1/CC1/CC2/-" ("-" where the objective is not
    required or the level calls for no such data), joined by "; ".
    `categories` maps a data item to its categories per level ("1", "2", "-")."""
    parts = []
    for output in outputs.split(", "):
        cells = [prefix + categories[output][index] if levels[index] != "-" and categories[output][index] != "-"
                 else "-" for index in range(4)]
        parts.append("%s=%s" % (output, "/".join(cells)))
    return "; ".join(parts)


def carried_objectives(root):
    """{item: objectives it carries}: an item carries the objectives it
    serves that none of its descendants serves, so that an objective is
    found at the most specific items (a requirement's test cases carry the
    testing objectives, not the requirement)."""
    carried = {}

    def visit(item):
        below = set()
        for child in item.children:
            below |= visit(child)
        own = [o for o in item.objectives if o not in below]
        if own:
            carried[id(item)] = own
        return below | set(item.objectives)
    visit(root)
    return carried


def type_chains(root):
    """(item, chain) in pre-order: the chain is the types from the top-level
    item down to the item, joined by "/"."""
    def visit(item, prefix):
        for child in item.children:
            chain = prefix + [child.type]
            yield child, "/".join(chain)
            yield from visit(child, chain)
    return list(visit(root, []))


def carrier_role(chain, row):
    """The role of the template item at `chain` for the objective `row`, or
    None when the item is only what the objective's verification looks at."""
    types = chain.split("/")
    top = types[0]
    outputs = row["output"].split(", ")
    if top in PLAN_GROUPS:
        return "result" if any(name in outputs for name in PLAN_GROUPS[top]) else "plan"
    if top in RESULT_GROUPS or top == RECORDS_GROUP:
        return "result"
    if "Test_Case" in types[-1]:
        return "procedure"
    if top in PROCEDURE_GROUPS:
        if top == "Hardware_Acceptance_Test_Criteria" and "Hardware Acceptance Test Criteria" in outputs:
            return "result"
        return "result" if any(word in t for t in types[1:] for word in RESULT_WORDS) else "procedure"
    if top in ARTEFACT_GROUPS:
        return "result" if row["table"] in DEVELOPMENT_TABLES else None
    raise ValueError("%s: the group %r has no role" % (chain, top))


def role_set(roles):
    """The roles among `roles`, each once, in the order plan, procedure, result."""
    return " ".join(role for role in ROLES if role in roles.split())


def objective_rows(root, table):
    """The rows of a framework's objective table: `table` gives the
    objectives in order, each a dict of every column but "items", which
    lists the type chains of the template items that carry the objective."""
    carried = carried_objectives(root)
    known = {row["objective"] for row in table}
    carriers = {row["objective"]: [] for row in table}
    for item, chain in type_chains(root):
        if "/" in item.type or any(c in item.type for c in SPACE):
            raise ValueError("%r: a type in an objective table has no '/' and no white space" % item.title)
        for objective in item.objectives:
            if objective not in known:
                raise ValueError("%r serves %r, which is not in the objective table" % (item.title, objective))
        for objective in carried.get(id(item), []):
            carriers[objective].append(chain)
    rows = []
    for row in table:
        roles = [(chain, carrier_role(chain, row)) for chain in carriers[row["objective"]]]
        roles = [(chain, role) for chain, role in roles if role is not None]
        if not roles:
            raise ValueError("objective %s is carried by no item" % row["objective"])
        full = dict(row, items=" ".join(chain for chain, _ in roles), roles=" ".join(role for _, role in roles))
        for column in OBJECTIVE_COLUMNS:
            value = full.get(column, "")
            if any(c in value for c in "\t\r\n") or any(ord(c) > 126 or ord(c) < 32 for c in value):
                raise ValueError("objective %s: column %s must be printable ASCII" % (row["objective"], column))
        rows.append(full)
    return rows


def write_objective_table(rows):
    lines = ["\t".join(OBJECTIVE_COLUMNS)]
    for row in rows:
        lines.append("\t".join(row.get(column, "") for column in OBJECTIVE_COLUMNS))
    return ("\n".join(lines) + "\n").encode("ascii")


def read_tsv(path):
    with open(path, encoding="ascii") as f:
        lines = [line.rstrip("\n") for line in f if line.strip()]
    header = lines[0].split("\t")
    return [dict(zip(header, line.split("\t"))) for line in lines[1:]]


def compare_with_test_table(rows, path):
    """Every row, in order, against the test's table: the differences as
    messages (empty when they agree)."""
    expected = read_tsv(path)
    problems = []
    if len(expected) != len(rows):
        problems.append("%d objectives, the test table has %d" % (len(rows), len(expected)))
    for number, (mine, theirs) in enumerate(zip(rows, expected), start=1):
        for column in CHECKED_COLUMNS:
            value = role_set(mine["roles"]) if column == "roles" else mine.get(column, "")
            if column in theirs and value != theirs[column]:
                problems.append("row %d (%s): %s is %r, the test table says %r"
                                % (number, mine["objective"], column, mine.get(column, ""), theirs[column]))
    return problems
