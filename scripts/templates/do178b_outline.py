"""The DO-178B framework: one top-level group per life-cycle document, each
holding the outline that the standard's section 11 gives that document, and
the requirement, design, test and summary items that authors repeat.

Applicability comes from the objectives an item serves.  OBJECTIVES lists,
per Annex A objective ("table.number"), what levels A, B, C and D ask:
"I" satisfied with independence, "Y" satisfied, "-" not required.
DOCUMENT_CC gives the control category of each document's data per level
("1" CC1, "2" CC2, "-" not required).  An item's entry at a level combines
the strictest objective value of the objectives it serves with the strictest
control category of its documents; levels where none of its objectives
applies stay empty, so pruning removes the item there.

The document sections are described apart from these levels (sections.py)
and turned into items by FRAMEWORK, so that the DO-178C outline can take
them with its own objective table and state only what differs.
"""

from engine import Item, DO178B_CODES, make_entry, controls_of
from sections import Section, Framework, CC_VALUE

# The Annex A objectives: identifier, a short description in our own words,
# what levels A, B, C and D ask ("I" with independence, "Y" satisfied, "-" not
# required), the output data items, and how sure the reading of the cells is
# ("low": to confirm against the standard).
OBJECTIVE_TABLE = [
    # A-1 planning
    ("A-1.1", "Define the activities of the development and integral processes", "YYYY",
     "PSAC, SDP, SVP, SCMP, SQAP", "medium"),
    ("A-1.2", "Define the transition criteria, relations and sequencing of the processes", "YYY-",
     "PSAC, SDP, SVP, SCMP, SQAP", "low"),
    ("A-1.3", "Define the software life cycle environment", "YYY-",
     "PSAC, SDP, SVP, SCMP, SQAP", "low"),
    ("A-1.4", "Address the additional considerations", "YYYY", "PSAC, SDP, SVP, SCMP, SQAP", "medium"),
    ("A-1.5", "Define the requirements, design and code standards", "YYY-",
     "Software Requirements Standards, Software Design Standards, Software Code Standards", "high"),
    ("A-1.6", "Show that the plans comply with the guidance", "YYY-", "SQA Records, SVR", "low"),
    ("A-1.7", "Coordinate the plans with each other", "YYY-", "SQA Records, SVR", "low"),
    # A-2 development
    ("A-2.1", "Develop the high-level requirements", "YYYY", "SRD", "high"),
    ("A-2.2", "Define the derived high-level requirements", "YYYY", "SRD", "high"),
    ("A-2.3", "Develop the software architecture", "YYYY", "SDD", "low"),
    ("A-2.4", "Develop the low-level requirements", "YYYY", "SDD", "low"),
    ("A-2.5", "Define the derived low-level requirements", "YYYY", "SDD", "low"),
    ("A-2.6", "Develop the source code", "YYYY", "Source Code", "low"),
    ("A-2.7", "Produce the executable object code and integrate it on the target", "YYYY", "EOC", "high"),
    # A-3 verification of the requirements process outputs
    ("A-3.1", "High-level requirements comply with the system requirements", "IIYY", "SVR", "high"),
    ("A-3.2", "High-level requirements are accurate and consistent", "IIYY", "SVR", "high"),
    ("A-3.3", "High-level requirements are compatible with the target computer", "YY--", "SVR", "low"),
    ("A-3.4", "High-level requirements are verifiable", "YYY-", "SVR", "low"),
    ("A-3.5", "High-level requirements conform to the requirements standards", "YYY-", "SVR", "medium"),
    ("A-3.6", "High-level requirements are traceable to the system requirements", "YYYY", "SVR", "low"),
    ("A-3.7", "Algorithms in the high-level requirements are accurate", "IIY-", "SVR", "medium"),
    # A-4 verification of the design process outputs
    ("A-4.1", "Low-level requirements comply with the high-level requirements", "IIY-", "SVR", "medium"),
    ("A-4.2", "Low-level requirements are accurate and consistent", "IIY-", "SVR", "medium"),
    ("A-4.3", "Low-level requirements are compatible with the target computer", "YY--", "SVR", "medium"),
    ("A-4.4", "Low-level requirements are verifiable", "YY--", "SVR", "medium"),
    ("A-4.5", "Low-level requirements conform to the design standards", "YYY-", "SVR", "medium"),
    ("A-4.6", "Low-level requirements are traceable to the high-level requirements", "YYY-", "SVR", "medium"),
    ("A-4.7", "Algorithms in the low-level requirements are accurate", "IIY-", "SVR", "medium"),
    ("A-4.8", "The architecture is compatible with the high-level requirements", "IYY-", "SVR", "low"),
    ("A-4.9", "The architecture is consistent", "IYY-", "SVR", "low"),
    ("A-4.10", "The architecture is compatible with the target computer", "YY--", "SVR", "medium"),
    ("A-4.11", "The architecture is verifiable", "YY--", "SVR", "medium"),
    ("A-4.12", "The architecture conforms to the design standards", "YYY-", "SVR", "medium"),
    ("A-4.13", "Software partitioning integrity is confirmed", "IYYY", "SVR", "medium"),
    # A-5 verification of the coding and integration process outputs
    ("A-5.1", "Source code complies with the low-level requirements", "IIY-", "SVR", "medium"),
    ("A-5.2", "Source code complies with the software architecture", "IYY-", "SVR", "high"),
    ("A-5.3", "Source code is verifiable", "YY--", "SVR", "high"),
    ("A-5.4", "Source code conforms to the code standards", "YYY-", "SVR", "high"),
    ("A-5.5", "Source code is traceable to the low-level requirements", "YYY-", "SVR", "high"),
    ("A-5.6", "Source code is accurate and consistent", "IYY-", "SVR", "high"),
    ("A-5.7", "The output of the integration process is complete and correct", "YYY-", "SVR", "high"),
    # A-6 testing of the integration process outputs
    ("A-6.1", "Executable object code complies with the high-level requirements", "YYYY", "SVCP, SVR", "medium"),
    ("A-6.2", "Executable object code is robust with the high-level requirements", "YYYY", "SVCP, SVR", "medium"),
    ("A-6.3", "Executable object code complies with the low-level requirements", "IIY-", "SVCP, SVR", "medium"),
    ("A-6.4", "Executable object code is robust with the low-level requirements", "IYY-", "SVCP, SVR", "medium"),
    ("A-6.5", "Executable object code is compatible with the target computer", "YYYY", "SVCP, SVR", "medium"),
    # A-7 verification of the verification process results
    ("A-7.1", "Test procedures are correct", "IYY-", "SVCP", "medium"),
    ("A-7.2", "Test results are correct and discrepancies explained", "IYY-", "SVR", "medium"),
    ("A-7.3", "Test coverage of the high-level requirements is achieved", "IYYY", "SVR", "medium"),
    ("A-7.4", "Test coverage of the low-level requirements is achieved", "IYY-", "SVR", "medium"),
    ("A-7.5", "Modified condition/decision coverage is achieved", "I---", "SVR", "high"),
    ("A-7.6", "Decision coverage is achieved", "II--", "SVR", "high"),
    ("A-7.7", "Statement coverage is achieved", "IIY-", "SVR", "high"),
    ("A-7.8", "Data coupling and control coupling coverage is achieved", "IIY-", "SVR", "medium"),
    # A-8 configuration management
    ("A-8.1", "Configuration items are identified", "YYYY", "SCM Records", "high"),
    ("A-8.2", "Baselines and traceability are established", "YYYY", "SCI, SCM Records", "high"),
    ("A-8.3", "Problem reporting, change control, change review and status accounting are established",
     "YYYY", "Problem Reports, SCM Records", "high"),
    ("A-8.4", "Archive, retrieval and release are established", "YYYY", "SCM Records", "high"),
    ("A-8.5", "Software load control is established", "YYYY", "SCM Records", "high"),
    ("A-8.6", "The life cycle environment is controlled", "YYYY", "SECI, SCM Records", "high"),
    # A-9 quality assurance
    ("A-9.1", "Assurance that the processes follow the plans and standards", "IIII", "SQA Records", "high"),
    ("A-9.2", "Assurance that the transition criteria are met", "II--", "SQA Records", "medium"),
    ("A-9.3", "Assurance that the software conformity review is done", "IIII", "SQA Records", "high"),
    # A-10 certification liaison
    ("A-10.1", "Communication and understanding with the certification authority", "YYYY", "PSAC", "high"),
    ("A-10.2", "Means of compliance proposed and agreed in the PSAC", "YYYY", "PSAC", "high"),
    ("A-10.3", "Compliance substantiation provided", "YYYY", "SAS, SCI", "high"),
]

# What each level asks of an objective, by "table.number" as the outline names them.
OBJECTIVES = {row[0][2:]: row[2] for row in OBJECTIVE_TABLE}


def check_objective_table():
    """The table must keep the standard's totals: 66, 65, 57 and 28
    objectives for levels A to D, of which 25, 14, 2 and 2 need
    independence."""
    totals = [sum(1 for v in OBJECTIVES.values() if v[i] != "-") for i in range(4)]
    independent = [sum(1 for v in OBJECTIVES.values() if v[i] == "I") for i in range(4)]
    if len(OBJECTIVE_TABLE) != 66 or totals != [66, 65, 57, 28] or independent != [25, 14, 2, 2]:
        raise ValueError("objective table totals %s, with independence %s" % (totals, independent))


DOCUMENT_CC = {
    "PSAC": "1111", "SDP": "1122", "SVP": "1122", "SCMP": "1122", "SQAP": "1122",
    "SRS": "112-", "SDS": "112-", "SCS": "112-", "SRD": "1111", "SDD": "1122",
    "SVCP": "1122", "SECI": "1111", "SCI": "1111", "SAS": "1111",
}

# The control category of the other output data items per level.
DATA_ITEM_CC = dict(DOCUMENT_CC, **{
    "Software Requirements Standards": DOCUMENT_CC["SRS"], "Software Design Standards": DOCUMENT_CC["SDS"],
    "Software Code Standards": DOCUMENT_CC["SCS"], "Source Code": "1111", "EOC": "1111", "SVR": "2222",
    "SCM Records": "2222", "SQA Records": "2222", "Problem Reports": "2222",
})


# The titles of the Annex A tables, in our own words.
TABLE_TITLES = {
    "A-1": "Software planning process", "A-2": "Software development processes",
    "A-3": "Verification of the outputs of the software requirements process",
    "A-4": "Verification of the outputs of the software design process",
    "A-5": "Verification of the outputs of the software coding and integration processes",
    "A-6": "Testing of the outputs of the integration process",
    "A-7": "Verification of the verification process results",
    "A-8": "Software configuration management process", "A-9": "Software quality assurance process",
    "A-10": "Certification liaison process",
}

# The paragraph of the standard that states each objective.
PARAGRAPHS = {
    "A-1.1": "4.1a; 4.3", "A-1.2": "4.1b; 4.3", "A-1.3": "4.1c", "A-1.4": "4.1d", "A-1.5": "4.1e",
    "A-1.6": "4.1f; 4.6", "A-1.7": "4.1g; 4.6", "A-2.1": "5.1.1a", "A-2.2": "5.1.1b", "A-2.3": "5.2.1a",
    "A-2.4": "5.2.1a", "A-2.5": "5.2.1b", "A-2.6": "5.3.1a", "A-2.7": "5.4.1a", "A-3.1": "6.3.1a",
    "A-3.2": "6.3.1b", "A-3.3": "6.3.1c", "A-3.4": "6.3.1d", "A-3.5": "6.3.1e", "A-3.6": "6.3.1f",
    "A-3.7": "6.3.1g", "A-4.1": "6.3.2a", "A-4.2": "6.3.2b", "A-4.3": "6.3.2c", "A-4.4": "6.3.2d",
    "A-4.5": "6.3.2e", "A-4.6": "6.3.2f", "A-4.7": "6.3.2g", "A-4.8": "6.3.3a", "A-4.9": "6.3.3b",
    "A-4.10": "6.3.3c", "A-4.11": "6.3.3d", "A-4.12": "6.3.3e", "A-4.13": "6.3.3f", "A-5.1": "6.3.4a",
    "A-5.2": "6.3.4b", "A-5.3": "6.3.4c", "A-5.4": "6.3.4d", "A-5.5": "6.3.4e", "A-5.6": "6.3.4f",
    "A-5.7": "6.3.5", "A-6.1": "6.4.2.1; 6.4.3", "A-6.2": "6.4.2.2; 6.4.3", "A-6.3": "6.4.2.1; 6.4.3",
    "A-6.4": "6.4.2.2; 6.4.3", "A-6.5": "6.4.3a", "A-7.1": "6.3.6b", "A-7.2": "6.3.6c", "A-7.3": "6.4.4.1",
    "A-7.4": "6.4.4.1", "A-7.5": "6.4.4.2", "A-7.6": "6.4.4.2a; 6.4.4.2b", "A-7.7": "6.4.4.2a; 6.4.4.2b",
    "A-7.8": "6.4.4.2c", "A-8.1": "7.2.1", "A-8.2": "7.2.2", "A-8.3": "7.2.3; 7.2.4; 7.2.5; 7.2.6",
    "A-8.4": "7.2.7", "A-8.5": "7.2.8", "A-8.6": "7.2.9", "A-9.1": "8.1a", "A-9.2": "8.1b",
    "A-9.3": "8.1c; 8.3", "A-10.1": "9.0", "A-10.2": "9.1", "A-10.3": "9.2",
}


def objective_table():
    """The rows of the framework's objective table but their items."""
    rows = []
    for objective, description, levels, output, confidence in OBJECTIVE_TABLE:
        table, number = objective.split(".")
        row = {"objective": objective, "table": table, "number": number, "description": description,
               "output": output, "do178b": "", "confidence": confidence, "paragraph": PARAGRAPHS[objective],
               "table_title": TABLE_TITLES[table], "controls": controls_of(output, levels, DATA_ITEM_CC, "CC")}
        outputs = output.split(", ")
        for index, level in enumerate("abcd"):
            row["level_" + level] = levels[index]
            needed = [DATA_ITEM_CC[o][index] for o in outputs if DATA_ITEM_CC[o][index] != "-"]
            row["control_" + level] = "CC" + min(needed) if levels[index] != "-" and needed else "-"
        rows.append(row)
    return rows


def S(title, docs, objectives, hint, *children, **options):
    """One section: `docs` and `objectives` are space-separated lists."""
    return Section(title, docs, objectives, hint, children, **options)


def G(title, code, hint, *children):
    """A top-level group that holds one document's outline; it is itself no
    section, so the document's sections start at 1.  Every document opens
    with its introduction, references and glossary."""
    return Section(title, "", "", hint, children, group=True, document=code)


def opening_sections(title, code):
    """What real project documents open with; needed wherever the document
    is, with its control category."""
    entries = [0] * 8
    for index in range(4):
        category = DOCUMENT_CC[code][index]
        if category != "-":
            entries[3 + index] = make_entry(0, CC_VALUE[category])

    def item(item_title, hint, *children):
        return Item(item_title, hint=hint, text="" if children else "TBD",
                    documents=[DO178B_CODES.index(code)], entries=list(entries), children=children)
    return [
        item("Introduction", "What the %s is for and where it stands among the project's documents." % title,
             item("Purpose and Scope",
                  "State what this %s is for, what it covers and what it leaves to other documents." % title),
             item("System and Software Covered",
                  "Name the system and the software this document covers, with part numbers and versions, "
                  "and their software level."),
             item("Relation to Other Documents",
                  "Say which documents this one follows from and which ones build on it, for example the "
                  "plans it implements or the data that must conform to it.")),
        item("References",
             "List the documents referred to, with their identifiers and versions: the standards and "
             "guidance applied, the system documents and the other life cycle documents."),
        item("Abbreviations and Glossary",
             "Spell out every abbreviation and define the terms that a reader outside the project may not "
             "know, so that the document can be read on its own."),
    ]


# Standards documents are not required at level D; their scope item stays so
# that the document still exists and can say so.
STANDARD_SCOPE_AT_D = {"D": "N2"}

# The review summary of the verification results serves no objective (the
# review records do) but is kept at every level, as verification results data
# is: CC2 at every level.
REVIEW_SUMMARY_LEVELS = {level: "N2" for level in "ABCD"}

ALL_VERIFICATION = ("3.1 3.2 3.3 3.4 3.5 3.6 3.7 4.1 4.2 4.3 4.4 4.5 4.6 4.7 4.8 4.9 4.10 "
                    "4.11 4.12 4.13 5.1 5.2 5.3 5.4 5.5 5.6 5.7 6.1 6.2 6.3 6.4 6.5 "
                    "7.1 7.2 7.3 7.4 7.5 7.6 7.7 7.8")


def psac():
    return G("Plan for Software Aspects of Certification", "PSAC",
             "The PSAC: the applicant's proposal to the certification authority of how the software "
             "will be shown to comply. Items below marked for the PSAC become its sections.",
             S("System Overview", "PSAC", "10.1 10.2",
               "Describe the system the software belongs to: its functions, how they are split between "
               "hardware and software, the architecture and processors, and the safety features. Keep "
               "it brief and refer to the system documents for detail.", e=True),
             S("Software Overview", "PSAC", "10.1 10.2",
               "Describe what the software does and how its design supports safety: partitioning, "
               "redundancy, monitoring, shared resources, timing and scheduling. This is the picture "
               "the authority keeps in mind while reading the rest.", e=True),
             S("Certification Considerations", "PSAC", "10.1 10.2",
               "The basis on which certification is sought and the software level of each part.",
               S("Certification Basis", "PSAC", "10.1 10.2",
                 "Name the certification basis and the means of compliance you propose, including any "
                 "issue papers or agreements already reached with the authority.", e=True),
               S("Software Level and Its Justification", "PSAC", "10.2",
                 "State the software level of every component and show how the failure conditions "
                 "found by the system safety assessment lead to it. At level E this section is "
                 "usually what the plan is about.", e=True),
               S("Software Contribution to Failure Conditions", "PSAC", "10.2",
                 "List the failure conditions to which the software can contribute and the "
                 "mitigations that the software or system design provides.")),
             S("Software Life Cycle", "PSAC", "1.1 10.2",
               "Summarise the life cycle model and its processes, and who performs each of them, "
               "including suppliers. Refer to the SDP, SVP, SCMP and SQAP for the details.",
               S("Life Cycle Processes", "PSAC", "1.1 10.2",
                 "Outline the planning, development, verification, configuration management, quality "
                 "assurance and certification liaison processes and how they fit together."),
               S("Organisational Responsibilities", "PSAC", "1.1",
                 "Name the organisations and roles responsible for each process, and the interfaces "
                 "between the applicant, suppliers and the system team.")),
             S("Software Life Cycle Data", "PSAC", "1.1 10.2",
               "List the life cycle data the project produces, how the items relate to each other, "
               "which are submitted to the authority and which are kept available, and their form "
               "and medium."),
             S("Schedule", "PSAC", "10.1",
               "Give the dates of the main milestones and of the planned reviews and submissions, so "
               "that the authority can plan its involvement."),
             S("Additional Considerations", "PSAC", "1.4 10.2",
               "Features of this project that may affect certification. Say \"Not applicable\" in the "
               "items that do not concern the project rather than deleting them.",
               S("Alternative Methods of Compliance", "PSAC", "1.4",
                 "Describe any method that departs from the usual objectives, with the rationale that "
                 "it gives equal assurance."),
               S("Tool Qualification", "PSAC", "1.4",
                 "List the tools whose output is not verified, whether each is a development or a "
                 "verification tool, and how each will be qualified.",
                 S("Development Tool Qualification Criteria", "PSAC", "1.4",
                   "A development tool needs qualification when its output becomes part of the airborne "
                   "software and that output is not verified. Name each such tool; it is qualified to the "
                   "software level of the code it produces."),
                 S("Verification Tool Qualification Criteria", "PSAC", "1.4",
                   "A verification tool needs qualification when it eliminates, reduces or automates a "
                   "verification activity and its output is not checked. Name each such tool and the "
                   "credit taken for it."),
                 S("Tool Qualification Plan", "PSAC", "1.4",
                   "Outline the plan for each qualified tool: the tool and its version, the credit sought, "
                   "the qualification activities and data, who performs them and how the tool is kept "
                   "under configuration control."),
                 text="TBD"),
               S("Previously Developed Software", "PSAC", "1.4",
                 "Identify reused software, its original level and approval, and what is done to "
                 "close the gaps for this installation."),
               S("Option-Selectable Software", "PSAC", "1.4",
                 "Describe the options that can be selected, how a selection is made and protected, "
                 "and how deactivated parts are shown to be harmless."),
               S("User-Modifiable Software", "PSAC", "1.4",
                 "Describe what a user may change, the protection of the rest of the software against "
                 "such changes, and how the change limits are enforced."),
               S("Commercial Off-the-Shelf Software", "PSAC", "1.4",
                 "Identify COTS components, the data available about them, and how their part of the "
                 "objectives is met."),
               S("Field-Loadable Software", "PSAC", "1.4",
                 "Describe how the software is loaded in the field, how the load is checked and what "
                 "protects against a wrong or corrupted load."),
               S("Multiple-Version Dissimilar Software", "PSAC", "1.4",
                 "If dissimilar versions are used, describe how their independence is obtained and "
                 "which verification credit is claimed for it."),
               S("Product Service History", "PSAC", "1.4",
                 "If service history is used as evidence, describe the history, its relevance to this "
                 "use and the problem data collected.")))


def sdp():
    return G("Software Development Plan", "SDP",
             "The SDP: how the requirements, design, coding and integration processes are carried "
             "out, by whom and with which tools.",
             S("Software Development Standards", "SDP", "1.5",
               "Name the requirements, design and code standards that apply to this project and "
               "say how the developers are held to them."),
             S("Software Life Cycle", "SDP", "1.1 1.2",
               "The development life cycle model and its processes.",
               S("Life Cycle Processes", "SDP", "1.1",
                 "Define each development process with its activities, inputs and outputs, and how "
                 "the processes feed back into each other when problems are found."),
               S("Development Organisation", "SDP", "1.1",
                 "Name the teams and roles that carry out the development processes and how they "
                 "communicate with verification, configuration management and quality assurance."),
               S("Transition Criteria", "SDP", "1.2",
                 "For each process give the conditions to start it and to finish it, so that a "
                 "reviewer can check that no process began on unfinished inputs.")),
             S("Software Development Environment", "SDP", "1.3",
               "The methods and tools chosen for each development process.",
               S("Requirements Development Methods and Tools", "SDP", "1.3",
                 "Describe how high-level requirements are written and managed, with the tools, "
                 "notations and templates used."),
               S("Design Methods and Tools", "SDP", "1.3",
                 "Describe the design method, the modelling or drawing tools and the way low-level "
                 "requirements are recorded."),
               S("Programming Languages and Coding Tools", "SDP", "1.3",
                 "Name the programming languages, editors, static checkers and code generators."),
               S("Compilers, Linkers and Loaders", "SDP", "1.3",
                 "Identify compiler, assembler, linker and loader with versions and options, and "
                 "the options whose use is forbidden."),
               S("Development Hardware", "SDP", "1.3",
                 "Describe the host computers, target boards and emulators on which the software is "
                 "developed and integrated.")))


def svp():
    return G("Software Verification Plan", "SVP",
             "The SVP: how the outputs of development are reviewed, analysed and tested, and how "
             "completeness of the verification is shown.",
             S("Verification Organisation", "SVP", "1.1",
               "Name who verifies what, their responsibilities and their interfaces with the "
               "development teams."),
             S("Verification Independence", "SVP", ALL_VERIFICATION,
               "Describe how independence is obtained for the objectives that require it, for "
               "example reviews by someone other than the author and tests written by a separate "
               "team. Only levels A and B ask for such independence.", independent_only=True),
             S("Verification Methods", "SVP", ALL_VERIFICATION,
               "The review, analysis and test methods for each verification objective.",
               S("Requirements Reviews and Analyses", "SVP", "3.1 3.2 3.3 3.4 3.5 3.6 3.7",
                 "Describe how high-level requirements are checked against the system requirements, "
                 "for accuracy, consistency, verifiability, conformance to standards and "
                 "traceability."),
               S("Design Reviews and Analyses", "SVP", "4.1 4.2 4.3 4.4 4.5 4.6 4.7 4.8 4.9 4.10 4.11 4.12 4.13",
                 "Describe how low-level requirements and the architecture are checked against the "
                 "high-level requirements and the design standards, including partitioning."),
               S("Source Code Reviews and Analyses", "SVP", "5.1 5.2 5.3 5.4 5.5 5.6",
                 "Describe how code is checked against the low-level requirements, the "
                 "architecture and the coding standards, and how its accuracy is analysed."),
               S("Verifiability and Target Compatibility Checks", "SVP", "3.4 4.3 4.4 4.10 4.11 5.3",
                 "Describe how requirements, architecture and code are checked to be verifiable, and "
                 "requirements and architecture to be compatible with the target computer. Levels C "
                 "and D do not ask for these checks on the design and code."),
               S("Integration Review", "SVP", "5.7",
                 "Describe how the linking and loading results, memory map and build output are "
                 "checked to be complete and correct."),
               S("Requirements-Based Testing", "SVP", "6.1 6.2 6.3 6.4 6.5",
                 "Describe the test levels (hardware/software integration, software integration, "
                 "low-level) and how normal-range and robustness test cases are chosen from the "
                 "requirements."),
               S("Requirements Coverage Analysis", "SVP", "7.3 7.4",
                 "Describe how the project shows that every high-level requirement, and every "
                 "low-level requirement where required, is covered by test cases."),
               S("Structural Coverage Analysis", "SVP", "7.5 7.6 7.7 7.8",
                 "Describe the coverage measured while running the requirements-based tests, the "
                 "tools used and how gaps are resolved.",
                 S("Statement Coverage", "SVP", "7.7",
                   "Describe how every statement is shown to be executed by requirements-based tests "
                   "and how unexecuted code is dealt with."),
                 S("Decision Coverage", "SVP", "7.6",
                   "Describe how every decision is shown to take each outcome, and every entry and "
                   "exit point to be used. Needed at levels A and B."),
                 S("Modified Condition/Decision Coverage", "SVP", "7.5",
                   "Describe how each condition is shown to affect its decision's outcome "
                   "independently, the coverage tool and its qualification. Needed at level A only."),
                 S("Object Code Not Traceable to Source Code", "SVP", "7.5",
                   "At level A, describe how object code that the compiler generates without a direct "
                   "counterpart in the source, such as checks or library calls, is found and verified, "
                   "since coverage of the source does not show it was exercised."),
                 S("Data Coupling and Control Coupling", "SVP", "7.8",
                   "Describe how the tests are shown to exercise the data and control dependencies "
                   "between components.")),
               S("Review of Test Procedures and Results", "SVP", "7.1 7.2",
                 "Describe how test procedures are checked against the test cases, and how results "
                 "are checked and discrepancies explained.")),
             S("Verification Environment", "SVP", "1.3 6.5",
               "Describe the test equipment, simulators, tools and target hardware, and any "
               "differences between the test target and the flight hardware."),
             S("Verification Transition Criteria", "SVP", "1.2",
               "Give the conditions under which each verification activity may start and is "
               "considered complete."),
             S("Partitioning Considerations", "SVP", "4.13",
               "If partitioning is used, describe how its integrity is verified by analysis and "
               "test."),
             S("Compiler Assumptions", "SVP", "1.3",
               "State the assumptions about the compiler that verification relies on, such as "
               "optimisation settings, and how code added by the compiler is covered."),
             S("Reverification Guidelines", "SVP", "1.1 8.3",
               "Describe how a change is analysed for its impact and which verification is "
               "repeated after it."),
             S("Previously Developed Software Verification", "SVP", "1.4",
               "Describe how reused software is verified for this installation and what credit is "
               "taken from its earlier verification."),
             S("Multiple-Version Dissimilar Software Verification", "SVP", "1.4",
               "If dissimilar versions are used, describe the verification activities specific to "
               "them, such as comparison tests and tool dissimilarity."))


def scmp():
    return G("Software Configuration Management Plan", "SCMP",
             "The SCMP: how configuration items are identified, controlled, archived and released "
             "throughout the life cycle.",
             S("Configuration Management Environment", "SCMP", "1.1 8.1",
               "Describe the procedures, tools, organisation and responsibilities for configuration "
               "management, and the interfaces with the other processes."),
             S("Configuration Management Activities", "SCMP", "8.1 8.2 8.3 8.4 8.5 8.6",
               "The activities that together keep the software and its data under control.",
               S("Configuration Identification", "SCMP", "8.1",
                 "Describe how every configuration item, including the executable code and the life "
                 "cycle data, gets a unique identifier and version."),
               S("Baselines and Traceability", "SCMP", "8.2",
                 "Describe when baselines are established, how they are protected, and how "
                 "traceability between baselines is kept."),
               S("Problem Reporting", "SCMP", "8.3",
                 "Describe how problems are reported, classified, tracked to closure and recorded, "
                 "and the content of a problem report."),
               S("Change Control", "SCMP", "8.3",
                 "Describe how changes to controlled items are authorised, made and recorded, so "
                 "that nothing changes without a record."),
               S("Change Review", "SCMP", "8.3",
                 "Describe who assesses proposed changes, how the impact on safety and certification "
                 "is evaluated and how the decision is recorded."),
               S("Configuration Status Accounting", "SCMP", "8.3",
                 "Describe the status records kept for items, baselines, problem reports and "
                 "changes, and how they are reported."),
               S("Archive, Retrieval and Release", "SCMP", "8.4",
                 "Describe how controlled data is archived, protected, retrieved and formally "
                 "released for manufacture or loading."),
               S("Software Load Control", "SCMP", "8.5",
                 "Describe how the right software is loaded into the equipment and how the loaded "
                 "version is identified and checked."),
               S("Life Cycle Environment Controls", "SCMP", "8.6",
                 "Describe how the tools and the environment used to build and verify the software "
                 "are identified and controlled."),
               S("Life Cycle Data Controls", "SCMP", "8.1 8.4",
                 "State which data is controlled under CC1 and which under CC2, and the controls "
                 "applied to each.")),
             S("Configuration Management Transition Criteria", "SCMP", "1.2",
               "Give the conditions for placing items under configuration control and for moving "
               "them from one baseline to the next."),
             S("Configuration Management Records", "SCMP", "8.3",
               "List the records the process produces, such as configuration status reports and "
               "release records, and where they are kept.",
               S("Problem Report Form", "SCMP", "8.3",
                 "The fields every problem report has: identifier, date, the configuration item and "
                 "version, description, effect on safety and classification, analysis, corrective "
                 "action, verification of the correction and status."),
               S("Configuration Management Record Form", "SCMP", "8.1 8.2 8.4",
                 "The fields of a configuration management record: the item or baseline and its "
                 "version, the change or release it records, the authorisation, the date and where the "
                 "controlled copy is archived."),
               text="TBD"),
             S("Supplier Control", "SCMP", "1.1 8.1",
               "Describe how suppliers' configuration management is aligned with this plan and "
               "overseen."))


def sqap():
    return G("Software Quality Assurance Plan", "SQAP",
             "The SQAP: how quality assurance makes sure that the processes follow the approved "
             "plans and standards.",
             S("Quality Assurance Environment", "SQAP", "9.1",
               "Describe the scope of quality assurance, its organisation and its independence "
               "from the development and verification teams."),
             S("Quality Assurance Authority", "SQAP", "9.1",
               "State the authority of quality assurance, including the power to stop work and to "
               "require corrective action."),
             S("Quality Assurance Activities", "SQAP", "9.1 9.2 9.3",
               "The audits, reviews and checks that quality assurance performs.",
               S("Process Audits", "SQAP", "9.1",
                 "Describe how quality assurance checks that the processes follow the plans and "
                 "standards, and how findings are recorded."),
               S("Transition Criteria Assurance", "SQAP", "9.2",
                 "Describe how quality assurance confirms that each process met its transition "
                 "criteria before the next one relied on its outputs."),
               S("Problem Reporting and Corrective Action", "SQAP", "9.1",
                 "Describe how deviations found by quality assurance are reported, corrected and "
                 "closed."),
               S("Review of the Plans and Standards", "SQAP", "1.6 1.7",
                 "Describe how the plans and standards are reviewed before use: that they comply "
                 "with the guidance and the agreements with the authority, and that they are "
                 "consistent with each other. Say where the review records are kept."),
               S("Software Conformity Review", "SQAP", "9.3",
                 "Describe the final review that confirms the life cycle is complete and the "
                 "software product and data are complete and consistent.")),
             S("Quality Assurance Transition Criteria", "SQAP", "1.2",
               "Give the conditions that start and end each quality assurance activity, so that "
               "audits happen at the points where they can still change the outcome."),
             S("Timing of Quality Assurance Activities", "SQAP", "9.1",
               "Describe when audits and reviews take place relative to the development and "
               "verification milestones."),
             S("Quality Assurance Records", "SQAP", "9.1 9.2 9.3",
               "List the records quality assurance keeps, such as audit reports and the conformity "
               "review report.",
               S("Quality Assurance Record Form", "SQAP", "9.1 9.2 9.3",
                 "The fields of a quality assurance record: the activity audited or reviewed, the plan "
                 "or standard it was checked against, the date and auditor, the findings, the corrective "
                 "actions and their closure."),
               text="TBD"),
             S("Supplier Oversight", "SQAP", "9.1",
               "Describe how suppliers' processes are monitored to conform to this plan, since "
               "their work is part of the assurance of the software."))


def standard(title, code, description, scope_hint, items):
    return G(title, code, description,
             S("Scope of the Standard", code, "1.5", scope_hint, explicit=STANDARD_SCOPE_AT_D),
             *[S(t, code, "1.5", h) for t, h in items])


def srs():
    return standard(
        "Software Requirements Standards", "SRS",
        "The SRS: the rules for writing high-level requirements. Not required at level D.",
        "State what the standard covers and who must follow it. At level D, where no standard "
        "is required, say so here or name the rules the project applies anyway.",
        [("Methods for Developing Requirements",
          "Describe the method for capturing high-level requirements from the system requirements, "
          "including the handling of safety-related requirements."),
         ("Notations",
          "Name the notations allowed, such as structured text, tables, diagrams or formal "
          "languages, and the rules for using them."),
         ("Requirement Identification and Wording",
          "Give the rules for labelling and phrasing requirements, for example a unique label such "
          "as [SR12] and one shall per requirement, so that each can be verified and traced."),
         ("Constraints on Requirements Tools",
          "State any restrictions on the use of requirements tools and on their output."),
         ("Derived Requirements",
          "Describe how derived requirements are marked, justified and handed to the system safety "
          "process.")])


def sds():
    return standard(
        "Software Design Standards", "SDS",
        "The SDS: the rules for the software design. Not required at level D.",
        "State what the standard covers and who must follow it. At level D, where no standard "
        "is required, say so here or name the rules the project applies anyway.",
        [("Design Description Methods",
          "Name the design methods and description techniques to be used, so that all "
          "designers describe the software the same way."),
         ("Design Naming Conventions",
          "Give the naming rules for components, interfaces and data, so that names in the "
          "design can be found again in the code."),
         ("Conditions on Design Methods",
          "State the conditions on scheduling, interrupts, event-driven designs, re-entrance, "
          "global data and exception handling."),
         ("Constraints on Design Tools",
          "State any restrictions on the use of design tools, for example which features of "
          "a modelling tool may be used."),
         ("Design Constraints",
          "List the constructs that the design must not use, such as recursion or dynamic memory, "
          "with the reason for each."),
         ("Design Complexity Restrictions",
          "Give measurable limits, such as nesting depth or the size of a component's interface.")])


def scs():
    return standard(
        "Software Code Standards", "SCS",
        "The SCS: the rules for writing source code. Not required at level D.",
        "State what the standard covers and who must follow it. At level D, where no standard "
        "is required, say so here or name the rules the project applies anyway.",
        [("Programming Language and Subset",
          "Name the language, its version and the subset allowed, and refer to the language "
          "definition."),
         ("Source Code Presentation",
          "Give the layout rules: line length, indentation, comments and file headers."),
         ("Code Naming Conventions",
          "Give the naming rules for files, functions, variables and constants, so that the "
          "code can be traced to the design by its names."),
         ("Coding Conventions and Constraints",
          "State the rules for interfaces, error handling and the constructs not allowed."),
         ("Code Complexity Restrictions",
          "Give measurable limits on function size, nesting and cyclomatic complexity."),
         ("Constraints on Coding Tools",
          "State restrictions on compilers and code generators, such as forbidden options.")])


def test_case(objectives, hint):
    return S("Test Case", "SVCP", objectives, hint, type="TBD_Test_Case")


def low_level_requirement():
    return S("Low-Level Requirement", "SDD", "2.4 4.1 4.2 6.3 6.4",
             "One low-level requirement of the design that implements the requirement above, "
             "with a line that begins with its label, for example \"[SL7] The driver shall ...\". "
             "Name the label of that high-level requirement and the source files that implement "
             "it in a trace block, such as <trace>[SR12], probe.c</trace>. Its test cases go "
             "below it.",
             test_case("6.3 6.4 7.4",
                       "A test case for the low-level requirement above, with its inputs, "
                       "expected results and pass criteria. Begin its title with its identifier, "
                       "for example TC-101 Range Rejection, and name the labels it verifies in a "
                       "trace block, such as <trace>[SL7]</trace>. Not needed at level D."),
             type="TBD_Low-Level_Requirement")


def srd():
    return G("Software Requirements Data", "SRD",
             "The SRD: the high-level requirements. Each requirement item belongs to the SRD only; "
             "the low-level requirements below it belong to the SDD and its test cases to the "
             "SVCP. The documents trace to each other by labels: a trace block names the labels "
             "of the items an item comes from or verifies.",
             S("Allocation of System Requirements to Software", "SRD", "2.1 3.1 3.6",
               "Describe which system requirements are allocated to the software, with attention to "
               "those related to safety and to potential failure conditions."),
             S("Modes of Operation", "SRD", "2.1",
               "Describe the operating modes (for example power-up, normal, degraded, maintenance) "
               "under which the requirements below apply."),
             S("High-Level Requirements", "SRD SDD SVCP", "2.1",
               "The functional and operational requirements. Add one requirement item per "
               "requirement; in the SDD and SVCP this section gathers their low-level requirements "
               "and test cases.",
               S("High-Level Requirement", "SRD", "2.1 3.1 3.2 6.1 6.2",
                 "One requirement with a short title and a line that begins with its label and "
                 "has the word shall, for example \"[SR12] The software shall ...\". Name the "
                 "system requirements it comes from in a trace block, such as "
                 "<trace>SYS-010</trace>. Its test cases and low-level requirements go below it.",
                 test_case("6.1 6.2 7.3",
                           "A requirements-based test case for the requirement above: purpose, "
                           "inputs, conditions, expected results and pass criteria. Begin its title "
                           "with its identifier, for example TC-001 Accuracy, and name the "
                           "requirement labels it verifies in a trace block, such as "
                           "<trace>[SR12]</trace>."),
                 low_level_requirement(),
                 type="TBD_High-Level_Requirement")),
             S("Performance Criteria", "SRD", "2.1 3.2",
               "State accuracy, precision and response requirements that apply across functions."),
             S("Timing Requirements and Constraints", "SRD", "2.1 3.3",
               "State the timing requirements, such as update rates and maximum latencies, and the "
               "constraints they put on the design."),
             S("Memory Size Constraints", "SRD", "2.1 3.3",
               "State the limits on program and data memory, including required spare capacity."),
             S("Hardware and Software Interfaces", "SRD", "2.1 3.3",
               "Describe each interface: protocols, formats, ranges, rates and timing of inputs and "
               "outputs."),
             S("Failure Detection and Safety Monitoring", "SRD", "2.1 3.1",
               "State the requirements for detecting failures, monitoring and the responses that "
               "protect against the failure conditions."),
             S("Partitioning Requirements", "SRD", "2.1 4.13",
               "State the partitioning requirements allocated to the software, how partitions may "
               "interact and the software level of each partition."),
             S("Derived Requirements", "SRD SDD SVCP", "2.2",
               "High-level requirements that do not come directly from system requirements. Each "
               "must be justified and given to the system safety assessment.",
               S("Derived Requirement", "SRD", "2.2 3.1 3.2 6.1 6.2",
                 "One derived requirement with a line that begins with its label, for example "
                 "\"[SR40] The software shall ...\", and a short reason why it is needed. Its trace "
                 "block names the design decision or system element that gave rise to it. Say in "
                 "its text that it was given to the system safety assessment.",
                 test_case("6.1 6.2 7.3",
                           "A test case for the derived requirement above: inputs, expected "
                           "results and pass criteria. Begin its title with its identifier, for "
                           "example TC-040, and name the verified labels in a trace block."),
                 low_level_requirement(),
                 type="TBD_Derived_Requirement")))


def sdd():
    return G("Software Design Description", "SDD",
             "The SDD: the architecture and the low-level requirements. The low-level "
             "requirements of each high-level requirement are written below it in the SRD part "
             "of the dataset and belong to the SDD only; the items here describe the design as "
             "a whole.",
             S("Algorithms and Data Structures", "SDD", "2.4 4.7",
               "Describe the main algorithms and data structures and how requirements are allocated "
               "to processors and tasks."),
             S("Software Architecture", "SDD", "2.3 4.8 4.9 4.10 4.11 4.12",
               "Describe the structure of the software: its components, their relationships and the "
               "reasoning behind the decomposition."),
             S("Input and Output Description", "SDD", "2.3 4.8",
               "Describe the data that enters and leaves the software and its components, for "
               "example as a data dictionary with units and ranges."),
             S("Data Flow and Control Flow", "SDD", "2.3 4.9",
               "Describe how data and control pass between components; the data and control "
               "coupling analysis is checked against this description."),
             S("Resource Limitations", "SDD", "2.3 4.10",
               "Describe the limits on memory, processor time and bus bandwidth, how each is managed "
               "and the margins kept."),
             S("Scheduling and Communication", "SDD", "2.3 4.9",
               "Describe the scheduling method and the communication between tasks or processors, "
               "including timing and interrupt handling."),
             S("Design Methods and Implementation Details", "SDD", "2.3 4.12",
               "Describe the design methods used and details such as data loading, user-modifiable "
               "parts or dissimilar versions."),
             S("Partitioning Methods", "SDD", "2.3 4.13",
               "Describe how partitions are separated and how the separation is protected, so that "
               "a fault in one partition cannot affect another."),
             S("Software Components", "SDD", "2.3 4.8",
               "List the components, new or reused, with a reference to the baseline of each reused "
               "one."),
             S("Derived Low-Level Requirements", "SDD SVCP", "2.5",
               "Low-level requirements that no high-level requirement asks for. Each must be "
               "justified and reported to the system safety assessment. The text introduces the "
               "section in the SDD and, with the test cases, in the SVCP.",
               S("Derived Low-Level Requirement", "SDD", "2.5 4.2 6.3",
                 "One derived low-level requirement with a line that begins with its label, for "
                 "example \"[SL40] The monitor shall ...\", and the reason for it. Its trace block "
                 "names the source files. Say in its text that it was reported to the system "
                 "safety assessment.",
                 test_case("6.3 6.4 7.4",
                           "A test case for the derived low-level requirement above. Begin its title "
                           "with its identifier, for example TC-140, and name the verified labels "
                           "in a trace block."),
                 type="TBD_Derived_Low-Level_Requirement"),
               # The SVCP has no test case here at level D: the text keeps the section.
               text="TBD"),
             S("Deactivated Code", "SDD", "2.3",
               "Describe any deactivated code and how it is kept from being executed by mistake."),
             S("Design Rationale", "SDD", "2.3",
               "Explain the design decisions that relate to safety requirements, so that a reviewer "
               "can follow why the design is as it is."))


def svcp():
    return G("Software Verification Cases and Procedures", "SVCP",
             "The SVCP: the review and analysis procedures, the test cases and the test procedures. "
             "Test cases sit below the requirements they verify, in the SRD part of the dataset, "
             "and belong to the SVCP only.",
             S("Review and Analysis Procedures", "SVCP", ALL_VERIFICATION,
               "The procedures for the reviews and analyses that the SVP plans.",
               S("Requirements Review Procedure", "SVCP", "3.1 3.2 3.3 3.4 3.5 3.6 3.7",
                 "Give the scope, depth, checklist and records of the high-level requirements "
                 "review."),
               S("Design Review Procedure", "SVCP", "4.1 4.2 4.3 4.4 4.5 4.6 4.7 4.8 4.9 4.10 4.11 4.12 4.13",
                 "Give the scope, depth, checklist and records of the design review, so that every "
                 "reviewer applies the same criteria."),
               S("Code Review Procedure", "SVCP", "5.1 5.2 5.3 5.4 5.5 5.6",
                 "Give the scope, depth, checklist and records of the code review, so that every "
                 "reviewer applies the same criteria."),
               S("Verifiability and Compatibility Checklist", "SVCP", "3.4 4.3 4.4 4.10 4.11 5.3",
                 "Give the checklist questions on verifiability and target compatibility that the "
                 "reviews above add at levels A and B."),
               S("Integration Analysis Procedure", "SVCP", "5.7",
                 "Describe how the build and link outputs and the memory map are analysed, to find "
                 "wrong addresses, overlaps and missing parts."),
               S("Coverage Analysis Procedure", "SVCP", "7.3 7.4 7.5 7.6 7.7 7.8",
                 "Describe how requirements and structural coverage are collected and analysed, and "
                 "how gaps are recorded."),
               S("Object Code Analysis Procedure", "SVCP", "7.5",
                 "At level A, give the procedure that compares object code with source code, finds the "
                 "code without a source counterpart and shows how each such piece is verified."),
               S("Review Checklist", "SVCP", "3.2 4.2 5.6",
                 "One checklist of a review: its questions, each traced to the objective it checks, and "
                 "the space for the answer, the finding and the reviewer. Add one item per checklist.",
                 type="TBD_Review_Checklist")),
             S("Test Procedures", "SVCP", "6.1 6.2 6.3 6.4 6.5",
               "Step-by-step instructions that run the test cases.",
               S("Test Environment Setup", "SVCP", "6.5",
                 "Describe how the test environment is set up and checked before the procedures "
                 "run."),
               S("Test Procedure", "SVCP", "6.1 6.2 6.3 6.4 6.5 7.1",
                 "One procedure: the set-up, the steps, the test cases it runs and how its results "
                 "are evaluated. Add one item per procedure.", type="TBD_Test_Procedure")),
             S("Test Results Evaluation", "SVCP", "7.2",
               "Describe how the results are recorded and compared with the expected results, and "
               "how discrepancies are handled."))



def svr():
    """The verification results have no document of their own in the set;
    their part sits beside the SVCP and its items are SVCP sections."""
    return Section("Software Verification Results", "", "",
                   "The SVR: the records of the reviews, analyses and tests that the SVCP describes. "
                   "Its items become sections of the SVCP, after the procedures.",
                   [
                    S("Review and Analysis Results", "SVCP", "",
                      "Summarise the outcome of the reviews and analyses of requirements, design, code "
                      "and integration: which were held, what they found and what is still open. Each "
                      "review is a review record in the Records part, which carries its objectives.", explicit=REVIEW_SUMMARY_LEVELS),
                    S("Test Results", "SVCP", "6.1 6.2 6.3 6.4 6.5 7.2",
                      "Record, per test procedure run, the software version and test environment, the "
                      "result of each test case, and the discrepancies with their explanation or problem "
                      "report."),
                    S("Coverage Analysis Results", "SVCP", "7.3 7.4 7.5 7.6 7.7 7.8",
                      "What the coverage analyses found.",
                      S("Requirements Coverage Results", "SVCP", "7.3 7.4",
                        "State which requirements are covered by test cases, and how each requirement "
                        "without a test was resolved."),
                      S("Structural Coverage Results", "SVCP", "7.5 7.6 7.7 7.8",
                        "Give the coverage achieved at the level, the code not covered and the "
                        "resolution of each gap: more tests, dead code removed, or deactivated code "
                        "justified.")),
                   ], group=True)


def seci():
    return G("Software Life Cycle Environment Configuration Index", "SECI",
             "The SECI: the configuration of the environment used to develop, build, verify and "
             "load the software.",
             S("Environment Hardware and Operating System", "SECI", "8.6",
               "Identify the host computers and their operating systems, with versions, so that "
               "the environment can be rebuilt later."),
             S("Development Tools", "SECI", "8.6",
               "Identify compilers, linkers, loaders and other tools that build or load the "
               "software, with versions and options."),
             S("Verification Tools and Test Environment", "SECI", "8.6",
               "Identify test equipment, simulators and verification tools, with versions, so that "
               "the tests can be repeated in the same environment."),
             S("Qualified Tools", "SECI", "8.6 1.4",
               "Identify each qualified tool and its qualification data, since credit is taken for "
               "its output.",
               S("Tool Operational Requirements", "SECI", "8.6 1.4",
                 "For each qualified tool, the functions credit is taken for, its operating environment, "
                 "inputs and outputs, and the user information and limits that the qualification "
                 "verifies it against."),
               S("Tool Qualification Data", "SECI", "8.6 1.4",
                 "Identify the qualification data of each tool: its plan, operational requirements, test "
                 "cases and results, and accomplishment summary, with their versions."),
               text="TBD"))


def sci():
    return G("Software Configuration Index", "SCI",
             "The SCI: the exact configuration of the software product and its life cycle data.",
             S("Software Product Identification", "SCI", "8.1 10.3",
               "Identify the software product, its part number and the equipment it is for."),
             S("Executable Object Code", "SCI", "8.1 8.5",
               "Identify the executable object code and its load files, with checksums, so that "
               "the approved version can be recognised in the field."),
             S("Source Code Components", "SCI", "2.6 8.1",
               "List every source file with its version, for example as a table. This list defines "
               "exactly what was built and verified."),
             S("Previously Developed Software Components", "SCI", "8.1 1.4",
               "Identify reused software components and their versions, with a reference to their "
               "own configuration data."),
             S("Life Cycle Data Index", "SCI", "8.1 8.2",
               "List the life cycle data documents with their identifiers and versions, so that "
               "the authority knows which issue of each was used."),
             S("Archive and Release Media", "SCI", "8.4",
               "Identify the media on which the software and its data are archived and released."),
             S("Build Instructions", "SCI", "8.4 2.7",
               "Give the instructions to build the executable object code from the source, so that "
               "it can be regenerated exactly."),
             S("Environment Configuration Reference", "SCI", "8.6",
               "Refer to the SECI that describes the environment used for this version, by its "
               "identifier and version."),
             S("Software Recovery and Regeneration", "SCI", "8.4 2.7",
               "Say how the software and its life cycle data are retrieved from the archive and the "
               "executable object code regenerated from them, with the environment of the SECI, for "
               "testing or modification."),
             S("Data Integrity Checks", "SCI", "8.5",
               "Describe the checksums or other checks that confirm the integrity of the executable "
               "code."))


def sas():
    return G("Software Accomplishment Summary", "SAS",
             "The SAS: the summary with which compliance with the PSAC is shown to the authority.",
             S("System Overview", "SAS", "10.3",
               "Summarise the system as built, noting any differences from the PSAC, so that the "
               "summary stands on its own.", e=True),
             S("Software Overview", "SAS", "10.3",
               "Summarise the software functions and safety features as built, noting differences "
               "from the PSAC."),
             S("Certification Considerations", "SAS", "10.3",
               "Restate the certification basis and software levels, and how any issues raised "
               "during the project were resolved.", e=True),
             S("Software Characteristics", "SAS", "10.3",
               "Give the size of the executable code, timing and memory margins, resource "
               "limitations and how they were measured."),
             S("Software Life Cycle", "SAS", "10.3",
               "Summarise the life cycle actually followed and any departures from the plans."),
             S("Software Life Cycle Data", "SAS", "10.3",
               "List the life cycle data produced, with reference to the SCI for identifiers and "
               "versions."),
             S("Additional Considerations", "SAS", "10.3 1.4",
               "Summarise the additional considerations of the PSAC as they were finally handled, "
               "such as tool qualification or reused software.",
               S("Tool Accomplishment Summary", "SAS", "10.3 1.4",
                 "For each qualified tool: the tool and version, the qualification activities performed, "
                 "the results, any deviation from its qualification plan and the credit now taken."),
               text="TBD"),
             S("Software Identification", "SAS", "10.3",
               "Identify the software by part number and version, with reference to the SCI.", e=True),
             S("Change History", "SAS", "10.3",
               "Summarise the changes since the previous approved version, if any, with their "
               "effect on safety."),
             S("Software Status", "SAS", "8.3 10.3",
               "The problem reports still open at the time of approval.",
               S("Open Problem Report", "SAS", "8.3 10.3",
                 "One open problem report: its identifier, a description, its effect on safety and "
                 "the reason it may remain open. Add one item per report.",
                 type="TBD_Open_Problem_Report")),
             S("Verification Results Summary", "SAS SVCP", "7.2 10.3",
               "The results of the verification, per test procedure. Each item appears in the SVCP "
               "and the SAS, so that the summary traces to the procedures.",
               S("Verification Result", "SAS SVCP", "7.2 10.3",
                 "The outcome of one test procedure or review: what was run, on which version, "
                 "the pass or fail result and any problem reports raised.",
                 type="TBD_Verification_Result")),
             S("Compliance Statement", "SAS", "10.3",
               "State that the software complies with the PSAC and the applicable objectives, and "
               "summarise any deviation and how it was accepted.", e=True))


TITLES = ["Plan for Software Aspects of Certification", "Software Development Plan",
          "Software Verification Plan", "Software Configuration Management Plan",
          "Software Quality Assurance Plan", "Software Requirements Standards",
          "Software Design Standards", "Software Code Standards", "Software Requirements Data",
          "Software Design Description", "Software Verification Cases and Procedures",
          "Software Life Cycle Environment Configuration Index", "Software Configuration Index",
          "Software Accomplishment Summary"]

FRAMEWORK = Framework(OBJECTIVES, DOCUMENT_CC, DO178B_CODES, opening_sections)

# The objectives each kind of record shows, as the sections name them.
RECORD_OBJECTIVES = {
    "Review Record": "1.6 1.7 " + ALL_VERIFICATION,
    "Test Result": "6.1 6.2 6.3 6.4 6.5 7.2 7.3 7.4",
    "Problem Report": "8.3",
    "SQA Record": "1.6 1.7 9.1 9.2 9.3",
    "SCM Record": "8.1 8.2 8.3 8.4 8.5 8.6",
    "Conformity Review Record": "9.3",
}


def records(objectives_of):
    """The record forms, in no document: each is CC2 data wherever its objectives apply."""
    from records_part import records as part
    return part(lambda title, objectives, hint: S(title, "", objectives, hint),
                lambda title, hint, children: Section(title, "", "", hint, children, group=True),
                objectives_of, lambda key: "A-" + key)


def sections():
    """The top-level sections after the front matter.  The design and
    verification groups come before the requirements, whose items also carry
    their design and test cases: so the SDD and the SVCP open with their own
    introduction and outline."""
    return [psac(), sdp(), svp(), scmp(), sqap(), srs(), sds(), scs(), svcp(), sdd(), srd(), svr(),
            seci(), sci(), sas(), records(RECORD_OBJECTIVES)]


def outline():
    from front_matter import front_matter
    check_objective_table()
    return Item("DO-178B Project", children=[
        front_matter(DO178B_CODES, TITLES, "SRD/SDD", "Software Requirements and Design Data")]
        + [FRAMEWORK.item(section) for section in sections()])
