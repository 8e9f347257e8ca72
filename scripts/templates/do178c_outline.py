"""The DO-178C framework: the same fourteen documents as the DO-178B
framework, with the data items of section 11 that have no document of their
own (verification results, trace data, the parameter data item file, how
problem reports, configuration management and quality assurance records are
kept, source and executable object code) placed as sections of the documents
that hold them, the records themselves in the Records part (records_part.py),
the subjects that DO-178C added, and one optional branch per supplement
(DO-330, DO-331, DO-332, DO-333) that an author keeps or deletes whole.

OBJECTIVE_TABLE is the Annex A table, 71 objectives; each row names the
DO-178B objective it continues, so that the two frameworks can be compared.
Every outline item names the objectives it serves; an item's entry at a
level combines the strictest objective value of those objectives with the
strictest control category of its documents (DOCUMENT_CC), and levels where
none of its objectives applies stay empty, so that pruning removes the item
there.

The fourteen documents are the DO-178B outline's sections with edits
(sections.py): a hint, objective or sub-section that the DO-178B outline
holds is written there once, and this outline states only what DO-178C
words, numbers or arranges otherwise.
"""

import do178b_outline as do178b
from engine import Item, DO178B_CODES, controls_of
from do178b_outline import DOCUMENT_CC, DATA_ITEM_CC as DO178B_DATA_ITEM_CC, TABLE_TITLES, TITLES, opening_sections, test_case
from sections import Section, Framework, derive, change, replace, insert_after, insert_before, append, remove

# The Annex A objectives: identifier, what levels A, B, C and D ask ("I" with
# independence, "Y" satisfied, "-" not required), the DO-178B objective it
# continues ("new" for none), a short description in our own words, the
# output data items, and how sure the reading of the cells is ("low": to
# confirm against the standard).
OBJECTIVE_TABLE = [
    # A-1 planning
    ("A-1.1", "YYYY", "A-1.1", "Define the activities of each life cycle process",
     "PSAC, SDP, SVP, SCMP, SQAP", "medium"),
    ("A-1.2", "YYY-", "A-1.2", "Define the life cycle: relations, order, feedback and transitions of the processes",
     "PSAC, SDP, SVP, SCMP, SQAP", "low"),
    ("A-1.3", "YYY-", "A-1.3", "Select and define the life cycle environment",
     "PSAC, SDP, SVP, SCMP, SQAP", "low"),
    ("A-1.4", "YYYY", "A-1.4", "Address the additional considerations (reuse, tools, options, service history)",
     "PSAC, SDP, SVP, SCMP, SQAP", "medium"),
    ("A-1.5", "YYY-", "A-1.5", "Define the requirements, design and code standards",
     "Software Requirements Standards, Software Design Standards, Software Code Standards", "high"),
    ("A-1.6", "YYY-", "A-1.6", "Show that the plans comply with DO-178C",
     "SQA Records, SVR", "low"),
    ("A-1.7", "YYY-", "A-1.7", "Coordinate the development and revision of the plans",
     "SQA Records, SVR", "low"),
    # A-2 development
    ("A-2.1", "YYYY", "A-2.1", "Develop the high-level requirements",
     "SRD", "high"),
    ("A-2.2", "YYYY", "A-2.2", "Define derived high-level requirements and give them to the system and safety processes",
     "SRD", "high"),
    ("A-2.3", "YYY-", "A-2.3", "Develop the software architecture",
     "SDD", "low"),
    ("A-2.4", "YYY-", "A-2.4", "Develop the low-level requirements",
     "SDD", "medium"),
    ("A-2.5", "YYY-", "A-2.5", "Define derived low-level requirements and give them to the system and safety processes",
     "SDD", "medium"),
    ("A-2.6", "YYY-", "A-2.6", "Develop the source code",
     "Source Code", "medium"),
    ("A-2.7", "YYYY", "A-2.7", "Produce the executable object code and parameter data item files and load them",
     "EOC, PDI File", "high"),
    # A-3 verification of the outputs of the requirements process
    ("A-3.1", "IIYY", "A-3.1", "High-level requirements comply with the system requirements",
     "SVR", "high"),
    ("A-3.2", "IIYY", "A-3.2", "High-level requirements are accurate and consistent",
     "SVR", "high"),
    ("A-3.3", "YY--", "A-3.3", "High-level requirements are compatible with the target computer",
     "SVR", "low"),
    ("A-3.4", "YYY-", "A-3.4", "High-level requirements are verifiable",
     "SVR", "low"),
    ("A-3.5", "YYY-", "A-3.5", "High-level requirements conform to the requirements standards",
     "SVR", "medium"),
    ("A-3.6", "YYYY", "A-3.6", "High-level requirements trace to the system requirements",
     "SVR, Trace Data", "medium"),
    ("A-3.7", "IIY-", "A-3.7", "Algorithms of the high-level requirements are accurate",
     "SVR", "medium"),
    # A-4 verification of the outputs of the design process
    ("A-4.1", "IIY-", "A-4.1", "Low-level requirements comply with the high-level requirements",
     "SVR", "medium"),
    ("A-4.2", "IIY-", "A-4.2", "Low-level requirements are accurate and consistent",
     "SVR", "medium"),
    ("A-4.3", "YY--", "A-4.3", "Low-level requirements are compatible with the target computer",
     "SVR", "medium"),
    ("A-4.4", "YY--", "A-4.4", "Low-level requirements are verifiable",
     "SVR", "medium"),
    ("A-4.5", "YYY-", "A-4.5", "Low-level requirements conform to the design standards",
     "SVR", "medium"),
    ("A-4.6", "YYY-", "A-4.6", "Low-level requirements trace to the high-level requirements",
     "SVR, Trace Data", "medium"),
    ("A-4.7", "IIY-", "A-4.7", "Algorithms of the low-level requirements are accurate",
     "SVR", "medium"),
    ("A-4.8", "IYY-", "A-4.8", "The architecture is compatible with the high-level requirements",
     "SVR", "medium"),
    ("A-4.9", "IYY-", "A-4.9", "The architecture is consistent",
     "SVR", "medium"),
    ("A-4.10", "YY--", "A-4.10", "The architecture is compatible with the target computer",
     "SVR", "medium"),
    ("A-4.11", "YY--", "A-4.11", "The architecture is verifiable",
     "SVR", "medium"),
    ("A-4.12", "YYY-", "A-4.12", "The architecture conforms to the design standards",
     "SVR", "medium"),
    ("A-4.13", "IYYY", "A-4.13", "The integrity of software partitioning is confirmed",
     "SVR", "low"),
    # A-5 verification of the outputs of the coding and integration processes
    ("A-5.1", "IIY-", "A-5.1", "Source code complies with the low-level requirements",
     "SVR", "medium"),
    ("A-5.2", "IYY-", "A-5.2", "Source code complies with the architecture",
     "SVR", "medium"),
    ("A-5.3", "YY--", "A-5.3", "Source code is verifiable",
     "SVR", "medium"),
    ("A-5.4", "YYY-", "A-5.4", "Source code conforms to the code standards",
     "SVR", "medium"),
    ("A-5.5", "YYY-", "A-5.5", "Source code traces to the low-level requirements",
     "SVR, Trace Data", "medium"),
    ("A-5.6", "IYY-", "A-5.6", "Source code is accurate and consistent",
     "SVR", "medium"),
    ("A-5.7", "YYY-", "A-5.7", "The output of the integration process is complete and correct",
     "SVR", "medium"),
    ("A-5.8", "IIYY", "new", "The parameter data item file is correct and complete",
     "SVR", "low"),
    ("A-5.9", "IIYY", "new", "The verification of the parameter data item file is achieved",
     "SVR", "low"),
    # A-6 testing of the outputs of the integration process
    ("A-6.1", "YYYY", "A-6.1", "Executable object code complies with the high-level requirements",
     "SVCP, SVR", "medium"),
    ("A-6.2", "YYYY", "A-6.2", "Executable object code is robust with the high-level requirements",
     "SVCP, SVR", "medium"),
    ("A-6.3", "IIY-", "A-6.3", "Executable object code complies with the low-level requirements",
     "SVCP, SVR", "medium"),
    ("A-6.4", "IYY-", "A-6.4", "Executable object code is robust with the low-level requirements",
     "SVCP, SVR", "medium"),
    ("A-6.5", "YYYY", "A-6.5", "Executable object code is compatible with the target computer",
     "SVCP, SVR", "medium"),
    # A-7 verification of the verification process results
    ("A-7.1", "IYY-", "A-7.1", "Test procedures are correct",
     "SVR", "medium"),
    ("A-7.2", "IYY-", "A-7.2", "Test results are correct and discrepancies explained",
     "SVR", "medium"),
    ("A-7.3", "IYYY", "A-7.3", "Test coverage of the high-level requirements is achieved",
     "SVR", "medium"),
    ("A-7.4", "IYY-", "A-7.4", "Test coverage of the low-level requirements is achieved",
     "SVR", "medium"),
    ("A-7.5", "I---", "A-7.5", "Modified condition/decision coverage is achieved",
     "SVR", "high"),
    ("A-7.6", "II--", "A-7.6", "Decision coverage is achieved",
     "SVR", "high"),
    ("A-7.7", "IIY-", "A-7.7", "Statement coverage is achieved",
     "SVR", "high"),
    ("A-7.8", "IIY-", "A-7.8", "Data coupling and control coupling coverage is achieved",
     "SVR", "medium"),
    ("A-7.9", "I---", "new", "Additional code that does not trace to source code is verified",
     "SVR", "high"),
    # A-8 configuration management
    ("A-8.1", "YYYY", "A-8.1", "Configuration items are identified",
     "SCM Records", "high"),
    ("A-8.2", "YYYY", "A-8.2", "Baselines and traceability are established",
     "SCI, SCM Records", "high"),
    ("A-8.3", "YYYY", "A-8.3", "Problem reporting, change control, change review and status accounting are set up",
     "Problem Reports, SCM Records", "high"),
    ("A-8.4", "YYYY", "A-8.4", "Archive, retrieval and release are set up",
     "SCM Records", "high"),
    ("A-8.5", "YYYY", "A-8.5", "Software load control is set up",
     "SCM Records", "high"),
    ("A-8.6", "YYYY", "A-8.6", "The life cycle environment is controlled",
     "SECI, SCM Records", "high"),
    # A-9 quality assurance
    ("A-9.1", "III-", "new", "Quality assurance confirms that plans and standards are developed and reviewed",
     "SQA Records", "medium"),
    ("A-9.2", "IIII", "A-9.1", "Quality assurance confirms that the processes, suppliers' included, follow the plans",
     "SQA Records", "high"),
    ("A-9.3", "III-", "A-9.1", "Quality assurance confirms that the processes, suppliers' included, follow the standards",
     "SQA Records", "high"),
    ("A-9.4", "III-", "A-9.2", "Quality assurance confirms that the transition criteria are met",
     "SQA Records", "medium"),
    ("A-9.5", "IIII", "A-9.3", "Quality assurance confirms that the software conformity review is done",
     "SQA Records", "high"),
    # A-10 certification liaison
    ("A-10.1", "YYYY", "A-10.1", "Communication and understanding with the certification authority are established",
     "PSAC", "high"),
    ("A-10.2", "YYYY", "A-10.2", "The means of compliance are proposed and agreement with the PSAC is obtained",
     "PSAC", "high"),
    ("A-10.3", "YYYY", "A-10.3", "Compliance substantiation is provided",
     "SAS, SCI", "high"),
]

# What each level asks of an objective, by "table.number" as the outline names them.
OBJECTIVES = {row[0][2:]: row[1] for row in OBJECTIVE_TABLE}


def check_objective_table():
    """The table must keep the published totals: 71, 69, 62 and 26
    objectives for levels A to D, of which 30, 18, 5 and 2 need
    independence."""
    totals = [sum(1 for v in OBJECTIVES.values() if v[i] != "-") for i in range(4)]
    independent = [sum(1 for v in OBJECTIVES.values() if v[i] == "I") for i in range(4)]
    if len(OBJECTIVE_TABLE) != 71 or totals != [71, 69, 62, 26] or independent != [30, 18, 5, 2]:
        raise ValueError("DO-178C objective table totals %s, with independence %s" % (totals, independent))


def differences_from_do178b(do178b_objectives):
    """Lines that list how the DO-178C objectives differ from DO-178B's:
    new objectives, objectives whose levels changed, and DO-178B objectives
    split over several. `do178b_objectives` maps "table.number" to DO-178B's
    levels."""
    continued = {}
    for objective, _, do178b, _, _, _ in OBJECTIVE_TABLE:
        if do178b != "new":
            if do178b[2:] not in do178b_objectives:
                raise ValueError("%s names %s, which DO-178B does not have" % (objective, do178b))
            continued.setdefault(do178b, []).append(objective)
    dropped = sorted(set("A-" + key for key in do178b_objectives) - set(continued))
    if dropped:
        raise ValueError("DO-178B objectives that no DO-178C objective continues: " + ", ".join(dropped))
    lines = []
    for objective, levels, do178b, description, _, confidence in OBJECTIVE_TABLE:
        mark = " (to confirm against the standard)" if confidence == "low" else ""
        if do178b == "new":
            lines.append("%-7s new          %s  %s%s" % (objective, levels, description, mark))
        elif do178b_objectives[do178b[2:]] != levels or do178b != objective or len(continued[do178b]) > 1:
            lines.append("%-7s from %-7s %s  %s (DO-178B %s)%s"
                         % (objective, do178b, levels, description, do178b_objectives[do178b[2:]], mark))
    return lines


# DO-178C keeps DO-178B's control categories for the documents and their
# data (DOCUMENT_CC, from the DO-178B outline); its new output data items add
# theirs ("1" CC1, "2" CC2, per level A to D). The objective table gives each
# objective the category of each output ("controls") and the strictest of them.
DATA_ITEM_CC = dict(DO178B_DATA_ITEM_CC, **{"PDI File": "1111", "Trace Data": "1122"})


# The paragraph of the standard that states each objective.
PARAGRAPHS = {
    "A-1.1": "4.1.a", "A-1.2": "4.1.b", "A-1.3": "4.1.c", "A-1.4": "4.1.d", "A-1.5": "4.1.e",
    "A-1.6": "4.1.f", "A-1.7": "4.1.g", "A-2.1": "5.1.1.a", "A-2.2": "5.1.1.b", "A-2.3": "5.2.1.a",
    "A-2.4": "5.2.1.a", "A-2.5": "5.2.1.b", "A-2.6": "5.3.1.a", "A-2.7": "5.4.1.a", "A-3.1": "6.3.1.a",
    "A-3.2": "6.3.1.b", "A-3.3": "6.3.1.c", "A-3.4": "6.3.1.d", "A-3.5": "6.3.1.e", "A-3.6": "6.3.1.f",
    "A-3.7": "6.3.1.g", "A-4.1": "6.3.2.a", "A-4.2": "6.3.2.b", "A-4.3": "6.3.2.c", "A-4.4": "6.3.2.d",
    "A-4.5": "6.3.2.e", "A-4.6": "6.3.2.f", "A-4.7": "6.3.2.g", "A-4.8": "6.3.3.a", "A-4.9": "6.3.3.b",
    "A-4.10": "6.3.3.c", "A-4.11": "6.3.3.d", "A-4.12": "6.3.3.e", "A-4.13": "6.3.3.f", "A-5.1": "6.3.4.a",
    "A-5.2": "6.3.4.b", "A-5.3": "6.3.4.c", "A-5.4": "6.3.4.d", "A-5.5": "6.3.4.e", "A-5.6": "6.3.4.f",
    "A-5.7": "6.3.5", "A-5.8": "6.6.a", "A-5.9": "6.6.b", "A-6.1": "6.4.a", "A-6.2": "6.4.b",
    "A-6.3": "6.4.c", "A-6.4": "6.4.d", "A-6.5": "6.4.e", "A-7.1": "6.4.5.b", "A-7.2": "6.4.5.c",
    "A-7.3": "6.4.4.a", "A-7.4": "6.4.4.b", "A-7.5": "6.4.4.c", "A-7.6": "6.4.4.c", "A-7.7": "6.4.4.c",
    "A-7.8": "6.4.4.d", "A-7.9": "6.4.4.c", "A-8.1": "7.2.1", "A-8.2": "7.2.2", "A-8.3": "7.2.3-7.2.6",
    "A-8.4": "7.2.7", "A-8.5": "7.2.8", "A-8.6": "7.2.9", "A-9.1": "8.1.a", "A-9.2": "8.1.b",
    "A-9.3": "8.1.b", "A-9.4": "8.1.c", "A-9.5": "8.1.d", "A-10.1": "9.0", "A-10.2": "9.1", "A-10.3": "9.2",
}


def objective_table():
    """The rows of the framework's objective table but their items."""
    rows = []
    for objective, levels, do178b, description, output, confidence in OBJECTIVE_TABLE:
        table, number = objective.split(".")
        row = {"objective": objective, "table": table, "number": number, "description": description,
               "output": output, "do178b": do178b, "confidence": confidence, "paragraph": PARAGRAPHS[objective],
               "table_title": TABLE_TITLES[table], "controls": controls_of(output, levels, DATA_ITEM_CC, "CC")}
        outputs = output.split(", ")
        for index, level in enumerate("abcd"):
            row["level_" + level] = levels[index]
            needed = [DATA_ITEM_CC[o][index] for o in outputs if DATA_ITEM_CC[o][index] != "-"]
            row["control_" + level] = "CC" + min(needed) if levels[index] != "-" and needed else "-"
        rows.append(row)
    return rows


def S(title, docs, objectives, hint, *children, **options):
    """One section: `docs` and `objectives` ("table.number") are
    space-separated lists."""
    return Section(title, docs, objectives, hint, children, **options)


def G(title, hint, *children):
    """A top-level group that is no document: a supplement's branch, or the
    verification results and trace data. It is itself no section; its items
    are sections of the documents they name."""
    return Section(title, "", "", hint, children, group=True)


REQUIREMENTS_REVIEWS = "3.1 3.2 3.3 3.4 3.5 3.6 3.7"
DESIGN_REVIEWS = "4.1 4.2 4.3 4.4 4.5 4.6 4.7 4.8 4.9 4.10 4.11 4.12 4.13"
CODE_REVIEWS = "5.1 5.2 5.3 5.4 5.5 5.6"
TESTING = "6.1 6.2 6.3 6.4 6.5"
COVERAGE = "7.3 7.4 7.5 7.6 7.7 7.8 7.9"
ALL_VERIFICATION = " ".join([REQUIREMENTS_REVIEWS, DESIGN_REVIEWS, CODE_REVIEWS, "5.7 5.8 5.9",
                             TESTING, "7.1 7.2", COVERAGE])


# ------------------------------------------------------------------ plans
#
# Each document takes the DO-178B framework's section and changes only what
# DO-178C words or arranges otherwise; its entries come from DO-178C's
# objective table all the same.

def psac():
    return derive(
        do178b.psac(),
        change((), hint="The PSAC: the applicant's proposal to the certification authority of how the "
                        "software will be shown to comply with DO-178C. Items below marked for the PSAC "
                        "become its sections."),
        change("Software Overview",
               hint="Describe what the software does and how its design supports safety: partitioning, "
                    "redundancy, monitoring, shared resources, timing and scheduling. Name the parameter "
                    "data items the software uses, if any."),
        change(("Certification Considerations", "Certification Basis"),
               hint="Name the certification basis and the means of compliance you propose, DO-178C and "
                    "the supplements used among them, and any issue papers already agreed."),
        change(("Certification Considerations", "Software Contribution to Failure Conditions"),
               objectives="10.2 2.2",
               hint="List the failure conditions to which the software can contribute, the mitigations "
                    "that the software or system design provides, and how derived requirements reach "
                    "the safety assessment."),
        insert_after(("Software Life Cycle", "Organisational Responsibilities"),
                     S("Compliance and Coordination of the Plans", "PSAC", "1.6 1.7",
                       "Say how the plans were checked against DO-178C and against each other, and how a "
                       "change to one plan is carried into the others. Objectives A-1.6 and A-1.7, not "
                       "asked at level D.")),
        change("Software Life Cycle Data",
               hint="List the life cycle data the project produces, how the items relate to each other, "
                    "which are submitted to the authority and which are kept available, and their form "
                    "and medium. Name the data of section 11 that lives inside another document here, "
                    "such as trace data or the verification results."),
        # The DO-330 branch holds what DO-178B details here.
        change(("Additional Considerations", "Tool Qualification"), children=(),
               hint="List the tools that eliminate, reduce or automate a process without their output "
                    "being verified, with each tool's criteria and qualification level. The DO-330 "
                    "branch of this framework holds the details; keep it if any tool needs "
                    "qualification."),
        change(("Additional Considerations", "Option-Selectable Software"),
               hint="Describe the options that can be selected, how a selection is made and protected, "
                    "and how deactivated code is shown to be harmless."),
        insert_after(("Additional Considerations", "Field-Loadable Software"),
                     S("Parameter Data Items", "PSAC", "1.4 2.7 5.8 5.9",
                       "Describe the parameter data item files that configure the software without "
                       "changing its executable object code, who may change them, and how each file is "
                       "verified and identified on its own. Objectives A-2.7, A-5.8 and A-5.9.")),
        append("Additional Considerations",
               S("Supplements Used", "PSAC", "1.4",
                 "Name the supplements that apply: DO-330 for tool qualification, DO-331 for models, "
                 "DO-332 for object-oriented technology, DO-333 for formal methods. Keep the branch of "
                 "each one used and delete the others.")))


def sdp():
    return derive(
        do178b.sdp(),
        append("Software Life Cycle",
               S("Feedback of Derived Requirements", "SDP", "1.2 2.2 2.5",
                 "Describe how derived high-level and low-level requirements are recognised, "
                 "justified and handed to the system process and the safety assessment, and how "
                 "their answer comes back. Objectives A-2.2 and A-2.5.")),
        insert_after(("Software Development Environment", "Compilers, Linkers and Loaders"),
                     S("Parameter Data Item Tools", "SDP", "1.3 2.7",
                       "Describe how parameter data item files are produced from their source data, with "
                       "the tools and checks used, since they are loaded apart from the executable "
                       "code.")))


def svp():
    methods = "Verification Methods"
    coverage = (methods, "Structural Coverage Analysis")
    return derive(
        do178b.svp(),
        change("Verification Independence", objectives=ALL_VERIFICATION,
               hint="Describe how independence is obtained for the objectives that require it, for "
                    "example reviews by someone other than the author and tests written by a separate "
                    "team. Levels A and B ask for it, level C only for quality assurance."),
        change(methods, objectives=ALL_VERIFICATION),
        change((methods, "Verifiability and Target Compatibility Checks"),
               objectives="3.3 3.4 4.3 4.4 4.10 4.11 5.3",
               hint="Describe how requirements, architecture and code are checked to be verifiable, and "
                    "requirements and architecture to be compatible with the target computer. Most of "
                    "these checks are asked at levels A and B only."),
        insert_after((methods, "Integration Review"),
                     S("Parameter Data Item Verification", "SVP", "5.8 5.9",
                       "Describe how each parameter data item file is checked against its structure and "
                       "allowed values, and how the executable code is shown to behave for every allowed "
                       "value. Objectives A-5.8 and A-5.9, with independence at levels A and B.")),
        change(coverage, objectives="7.5 7.6 7.7 7.8 7.9"),
        # Objective covers the object code that does not trace to the source.
        remove(coverage + ("Object Code Not Traceable to Source Code",)),
        change(coverage + ("Data Coupling and Control Coupling",),
               hint="Describe how the requirements-based tests are shown to exercise every data and "
                    "control dependency between components that the design describes, and how gaps "
                    "are analysed. Objective A-7.8, down to level C."),
        append(coverage,
               S("Verification of Additional Code", "SVP", "7.9",
                 "Describe how object code that the compiler, linker or other means adds and that "
                 "does not trace directly to source code is found and verified for correctness. "
                 "Objective A-7.9, at level A only.")))


def scmp():
    activities = "Configuration Management Activities"
    return derive(
        do178b.scmp(),
        change((), hint="The SCMP: how configuration items are identified, controlled, archived and "
                        "released throughout the life cycle, and the problem reports and records the "
                        "process keeps."),
        change(activities,
               hint="The activities that together keep the software and its data under control. DO-178C "
                    "asks for all of them at every level; only the control categories differ."),
        change((activities, "Configuration Identification"),
               hint="Describe how every configuration item, the executable code and each parameter "
                    "data item file included, gets a unique identifier and version."),
        change((activities, "Problem Reporting"),
               hint="Describe how problems are reported, classified, tracked to closure and recorded."),
        change((activities, "Software Load Control"),
               hint="Describe how the right software and parameter data items are loaded into the "
                    "equipment and how the loaded versions are identified and checked."),
        # The problem reports and the records are data items of their own.
        replace("Configuration Management Records",
                S("Problem Reports", "SCMP", "8.3",
                  "The problem reports of section 11.17: what each report holds and where the reports "
                  "are kept.",
                  S("Problem Report Form", "SCMP", "8.3",
                    "List the fields of a problem report: identifier, item and version concerned, "
                    "description, classification and effect on safety, corrective action, and closure "
                    "with its verification. Open reports at approval are listed in the SAS.")),
                S("Software Configuration Management Records", "SCMP", "8.1 8.2 8.3 8.4 8.5 8.6",
                  "The records of section 11.18 that show configuration management was done: list them "
                  "and say where they are kept.",
                  S("Baseline and Release Records", "SCMP", "8.2 8.4",
                    "Describe the record of each baseline and release: its content, the date, who "
                    "approved it and the archive where it lies."),
                  S("Change and Status Records", "SCMP", "8.3",
                    "Describe the change records and configuration status reports, and how often the "
                    "status is reported."),
                  S("Load and Environment Records", "SCMP", "8.5 8.6",
                    "Describe the records of software loads and of the controlled environment, so that "
                    "a past build or load can be shown to have used the approved configuration."))))


def sqap():
    # DO-178B's is in DO-178C, its
    # are is new.
    activities = "Quality Assurance Activities"
    return derive(
        do178b.sqap(),
        change((), hint="The SQAP: how quality assurance makes sure that the plans and standards are "
                        "sound and that the processes follow them."),
        change("Quality Assurance Environment", objectives="9.2"),
        change("Quality Assurance Authority", objectives="9.2"),
        change(activities, objectives="9.1 9.2 9.3 9.4 9.5"),
        replace((activities, "Process Audits"),
                S("Review of Plans and Standards", "SQAP", "9.1 1.6",
                  "Describe how quality assurance confirms that the plans and standards were written "
                  "and reviewed for compliance with DO-178C and for consistency. Objective A-9.1, new "
                  "in DO-178C and not asked at level D."),
                S("Process Audits Against the Plans", "SQAP", "9.2",
                  "Describe how quality assurance checks that the processes, suppliers' included, "
                  "follow the approved plans, and how findings are recorded. Objective A-9.2, at every "
                  "level."),
                S("Process Audits Against the Standards", "SQAP", "9.3",
                  "Describe how quality assurance checks that the requirements, design and code "
                  "follow their standards. Objective A-9.3, not asked at level D, where no standards "
                  "are required.")),
        change((activities, "Transition Criteria Assurance"), objectives="9.4"),
        change((activities, "Problem Reporting and Corrective Action"), objectives="9.2"),
        remove((activities, "Review of the Plans and Standards")),
        change((activities, "Software Conformity Review"), objectives="9.5"),
        change("Timing of Quality Assurance Activities", objectives="9.2"),
        replace("Quality Assurance Records",
                S("Software Quality Assurance Records", "SQAP", "9.1 9.2 9.3 9.4 9.5",
                  "The records of section 11.19: audit reports, review records and the conformity "
                  "review report. Say which records quality assurance keeps and who signs them; the "
                  "records themselves are items of the Records part, outside the plans, so that a new "
                  "record re-issues no plan.", text="TBD")),
        change("Supplier Oversight", objectives="9.2"))


def srs():
    return derive(
        do178b.srs(),
        change("Notations",
               hint="Name the notations allowed, such as structured text, tables, diagrams, models or "
                    "formal languages, and the rules for using them."),
        change("Derived Requirements",
               hint="Describe how derived requirements are marked, justified and handed to the system "
                    "and safety processes."),
        append((),
               S("Parameter Data Item Requirements", "SRS", "1.5",
                 "Give the rules for stating which behaviour a parameter data item controls, its allowed "
                 "values and what the software does with a value outside them.")))


# The design and code standards are DO-178B's.
sds = do178b.sds
scs = do178b.scs


# ----------------------------------------------------- requirements, design

def low_level_requirement():
    return S("Low-Level Requirement", "SDD", "2.4 4.1 4.2 4.6 6.3 6.4",
             "One low-level requirement of the design that implements the requirement above, with a "
             "line that begins with its label, for example \"[SL7] The driver shall ...\". Its trace "
             "block names the label of the high-level requirement it comes from and the source files "
             "that implement it, such as <trace>[SR12], probe.c</trace>. Not needed at level D.",
             test_case("6.3 6.4 7.4",
                       "A test case for the low-level requirement above, with its inputs, expected results "
                       "and pass criteria. Begin its title with its identifier, for example TC-101 Range "
                       "Rejection, and name the labels it verifies in a trace block, such as "
                       "<trace>[SL7]</trace>."),
             type="TBD_Low-Level_Requirement")


def feedback(docs, objective, what):
    return S("Feedback to the System and Safety Processes", docs, objective,
             "Describe how the %s below were handed to the system process and the system safety "
             "assessment, and record their answer. DO-178C asks for this feedback explicitly, so "
             "the assessment can judge each one." % what)


def srd():
    requirement = ("High-Level Requirements", "High-Level Requirement")
    derived = ("Derived Requirements", "Derived Requirement")
    return derive(
        do178b.srd(),
        change(requirement, objectives="2.1 3.1 3.2 3.6 6.1 6.2"),
        change(requirement + ("Test Case",),
               hint="A requirements-based test case for the requirement above: purpose, inputs, "
                    "conditions, expected results and pass criteria, normal range and robustness. Begin "
                    "its title with its identifier, for example TC-001 Accuracy, and name the "
                    "requirement labels it verifies in a trace block, such as <trace>[SR12]</trace>."),
        # The SDD has no low-level requirement here at level D: the texts keep the sections.
        change("High-Level Requirements", text="TBD",
               hint="The functional and operational requirements. Add one requirement item per "
                    "requirement; in the SDD and SVCP this section gathers their low-level requirements "
                    "and test cases. The text introduces the section in each of them."),
        replace(requirement + ("Low-Level Requirement",), low_level_requirement()),
        insert_after("Partitioning Requirements",
                     S("Parameter Data Item Requirements", "SRD", "2.1 2.7 3.2",
                       "State which behaviour each parameter data item controls, its allowed values and "
                       "default, and what the software does when a file is missing, corrupted or out of "
                       "range. These requirements are what the verification of the file is checked "
                       "against.")),
        change("Derived Requirements", text="TBD",
               hint="High-level requirements that do not come directly from system requirements. Each "
                    "must be justified and given to the system process and the safety assessment. The "
                    "text introduces the section in the SRD, SDD and SVCP."),
        insert_before(derived, feedback("SRD", "2.2", "derived requirements")),
        replace(derived + ("Low-Level Requirement",), low_level_requirement()))


def sdd():
    derived = "Derived Low-Level Requirements"
    return derive(
        do178b.sdd(),
        replace("Data Flow and Control Flow",
                S("Data Coupling and Control Coupling", "SDD", "2.3 4.9 7.8",
                  "Describe how data and control pass between components: which component reads data "
                  "that another writes, and which calls or schedules which. The coupling coverage "
                  "analysis of objective A-7.8 is measured against this description.")),
        insert_after("Software Components",
                     S("Parameter Data Item Structure", "SDD", "2.3 2.7",
                       "Describe each parameter data item: its structure, the attributes and allowed range "
                       "of every element, and how the executable code reads and checks it. The file's "
                       "verification of objective A-5.8 compares the file with this description.")),
        change(derived,
               hint="Low-level requirements that no high-level requirement asks for. Each must be "
                    "justified and given to the system process and the safety assessment."),
        insert_before((derived, "Derived Low-Level Requirement"),
                      feedback("SDD", "2.5", "derived low-level requirements")))


# ----------------------------------------------------------- verification

def svcp():
    procedures = "Review and Analysis Procedures"
    return derive(
        do178b.svcp(),
        change((), hint="The SVCP: the review and analysis procedures, the test cases and procedures. "
                        "Test cases sit below the requirements they verify, in the SRD part of the "
                        "dataset; the verification results and trace data follow them."),
        change(procedures, objectives=ALL_VERIFICATION),
        change((procedures, "Verifiability and Compatibility Checklist"),
               objectives="3.3 3.4 4.3 4.4 4.10 4.11 5.3",
               hint="Give the checklist questions on verifiability and target compatibility that the "
                    "reviews above add, mostly at levels A and B."),
        insert_after((procedures, "Integration Analysis Procedure"),
                     S("Parameter Data Item File Checks", "SVCP", "5.8 5.9",
                       "Describe how each element of a parameter data item file is compared with its "
                       "structure, attributes and allowed range, and how it is shown that every element "
                       "was checked.")),
        change((procedures, "Coverage Analysis Procedure"), objectives="7.3 7.4 7.5 7.6 7.7"),
        replace((procedures, "Object Code Analysis Procedure"),
                S("Coupling Analysis Procedure", "SVCP", "7.8",
                  "Describe how each data and control dependency of the design is matched with the "
                  "tests that exercise it, and how a dependency left unexercised is resolved."),
                S("Additional Code Analysis Procedure", "SVCP", "7.9",
                  "Describe how the object code is compared with the source code to find code that "
                  "was added, such as bounds checks or library calls, and how that code is verified. "
                  "Level A only.")),
        remove((procedures, "Review Checklist")))


def svr():
    """The verification results and the trace data have no document of
    their own in the set; they sit beside the SVCP, after its test cases."""
    return G("Verification Results and Trace Data",
             "The software verification results and the trace data of section 11, kept as sections "
             "of the SVCP after the test cases and procedures.",
             # The reviews are review records, which carry their objectives: a section
             # here would claim every review at once.
             S("Software Verification Results", "SVCP", " ".join(["5.8 5.9", TESTING, "7.1 7.2", COVERAGE]),
               "The results of section 11.14: what each review, analysis and test found, on which "
               "version, and the problem reports raised. The result of each test procedure is kept "
               "in the SAS part of the dataset, so that the summary traces to it.",
               S("Review and Analysis Results", "SVCP", "",
                 "Summarise the outcome of the requirements, design and code reviews and the "
                 "integration analysis: which were held, what they found and what is still open. Each "
                 "review is a review record in the Records part, which carries its objectives.",
                 explicit=do178b.REVIEW_SUMMARY_LEVELS),
               S("Parameter Data Item Verification Results", "SVCP", "5.8 5.9",
                 "Record the outcome of the checks of each parameter data item file, with the "
                 "file's identifier and version."),
               S("Requirements Coverage Results", "SVCP", "7.3 7.4",
                 "Record which requirements are covered by which test cases and how every "
                 "requirement left uncovered was resolved."),
               S("Structural Coverage Results", "SVCP", "7.5 7.6 7.7",
                 "Record the coverage reached at the project's level and how each gap was "
                 "resolved: a missing test, a requirement to add, dead code removed or deactivated "
                 "code justified."),
               S("Coupling Coverage Results", "SVCP", "7.8",
                 "Record that every data and control dependency was exercised, or why one could "
                 "not be."),
               S("Additional Code Verification Results", "SVCP", "7.9",
                 "Record the code found that does not trace to the source and how each piece was "
                 "shown correct. Level A only.")),
             S("Trace Data", "SVCP", "3.6 4.6 5.5 7.3 7.4",
               "The trace data of section 11.21: the links between system requirements, high-level "
               "and low-level requirements, source code, test cases and procedures. The trace "
               "blocks of the requirement and test items give the trace notes of the documents and "
               "the trace matrices of the utility.",
               S("System Requirements to High-Level Requirements", "SVCP", "3.6",
                 "Say where the trace between system and high-level requirements is shown, in both "
                 "directions, and how untraced requirements were resolved."),
               S("High-Level to Low-Level Requirements", "SVCP", "4.6",
                 "Say where the trace between high-level and low-level requirements is shown, and "
                 "how derived low-level requirements are marked."),
               S("Low-Level Requirements to Source Code", "SVCP", "5.5",
                 "Say where the trace between low-level requirements and source files or functions "
                 "is shown, and how code without a requirement was resolved."),
               S("Requirements to Test Cases and Procedures", "SVCP", "7.3 7.4",
                 "Say where the trace from each requirement to its test cases, and from each test "
                 "case to its procedure and result, is shown.")))


def seci():
    return derive(
        do178b.seci(),
        # The DO-330 branch holds the tool data.
        change("Qualified Tools", children=(),
               hint="Identify each qualified tool, its qualification level and its qualification data, "
                    "since credit is taken for its output."))


def sci():
    return derive(
        do178b.sci(),
        change("Executable Object Code", objectives="8.1 8.5 2.7",
               hint="The executable object code of section 11.12: identify it and its load files, with "
                    "checksums, so that the approved version can be recognised in the field."),
        replace("Source Code Components",
                S("Source Code", "SCI", "8.1 2.6",
                  "The source code of section 11.11: list every source file with its version, for "
                  "example as a table. This list defines exactly what was built and verified."),
                S("Parameter Data Item File", "SCI", "8.1 2.7 5.8 5.9",
                  "The parameter data item files of section 11.22, each a configuration item of its "
                  "own.",
                  S("Parameter Data Item File Identification", "SCI", "8.1 2.7",
                    "Identify each parameter data item file with its part number, version and checksum, "
                    "and the executable code versions it may be loaded with."),
                  S("Parameter Data Item File Content", "SCI", "2.7 5.8 5.9",
                    "Refer to the content of each file, element by element or by a listing, and to the "
                    "verification results that cover that version."))),
        change("Build Instructions",
               hint="Give the instructions to build the executable object code and the parameter data "
                    "item files from their sources, so that they can be regenerated exactly."),
        remove("Software Recovery and Regeneration"),
        insert_after("Build Instructions",
                     S("Recovery and Regeneration", "SCI", "8.4",
                       "Describe how the software and its environment are recovered from the archive and "
                       "rebuilt for retesting or modification.")),
        change("Data Integrity Checks",
               hint="Describe the checksums or other checks that confirm the integrity of the executable "
                    "code and of each parameter data item file."))


def sas():
    return derive(
        do178b.sas(),
        change("Software Characteristics",
               hint="Give the size of the executable code and of each parameter data item file, timing "
                    "and memory margins, resource limitations and how they were measured."),
        # The DO-330 branch holds the tool accomplishment summary.
        change("Additional Considerations", children=(),
               hint="Summarise the additional considerations of the PSAC as they were finally handled, "
                    "such as tool qualification, parameter data items or the supplements used."),
        change("Software Identification",
               hint="Identify the software and its parameter data item files by part number and version, "
                    "with reference to the SCI."),
        change("Compliance Statement",
               hint="State that the software complies with the PSAC and the applicable objectives, and "
                    "list any deviation and what is still open, rather than claiming more than the "
                    "records show."))



# ------------------------------------------------------------ supplements

def tool_qualification():
    return G("DO-330 Tool Qualification",
             "An optional branch for the tool qualification supplement: keep it when a tool "
             "replaces, reduces or automates a process without its output being verified, delete "
             "it otherwise. Its items become sections of the PSAC, SECI and SAS.",
             S("Tool Qualification (DO-330)", "PSAC", "1.4",
               "How the tool qualification supplement is applied: the tools, their levels, their "
               "plans and the supplement's objectives.",
               S("Tool Qualification Needs", "PSAC", "1.4",
                 "For each tool, say whether its output is verified; a tool whose output is not needs "
                 "qualification. Record the tool, its use, its criteria and its qualification level, "
                 "for example as a table.",
                 S("Tool Qualification Criteria", "PSAC", "1.4",
                   "Criteria 1: the tool's output becomes part of the airborne software and could "
                   "insert an error. Criteria 2: the tool automates verification and its output "
                   "justifies reducing other verification or development. Criteria 3: the tool could "
                   "only fail to detect an error."),
                 S("Tool Qualification Levels", "PSAC", "1.4",
                   "Give each tool its level from its criteria and the software level. A criteria 1 "
                   "tool is TQL-1 at level A, TQL-2 at B, TQL-3 at C and TQL-4 at D. A criteria 2 tool "
                   "is TQL-4 at A and B and TQL-5 at C and D, and a criteria 3 tool is TQL-5 at every "
                   "level (as we read DO-330; confirm against the supplement).")),
               S("Tool Qualification Plan", "PSAC", "1.4",
                 "Summarise, per tool, the plan agreed with the authority: who develops and who "
                 "qualifies the tool, the data produced and the credit sought. At TQL-1 to TQL-4 the "
                 "tool has its own development, verification, configuration management and quality "
                 "assurance plans; at TQL-5 the qualification may be described here."),
               S("Tool Qualification Objectives", "PSAC", "1.4",
                 "The supplement's objectives are grouped in tables T-0 to T-10, fewer at each lower "
                 "qualification level. Say for each table how the tool's data meets its objectives.",
                 S("T-0 Tool Operational Processes", "PSAC", "1.4",
                   "The user's objectives, at every qualification level: the tool operational "
                   "requirements are defined, the tool is installed in the operational environment, "
                   "and it is shown to meet those requirements there."),
                 S("T-1 to T-5 Tool Planning and Development", "PSAC", "1.4",
                   "The developer's objectives at TQL-1 to TQL-4: tool plans and standards, tool "
                   "requirements, design and code, and their reviews and analyses, as the software "
                   "objectives of tables A-1 to A-5 do for airborne software."),
                 S("T-6 and T-7 Tool Testing and Coverage", "PSAC", "1.4",
                   "Testing of the tool against its requirements, the review of that testing, and "
                   "structural coverage of the tool's code at the highest qualification levels."),
                 S("T-8 to T-10 Tool Integral Processes", "PSAC", "1.4",
                   "Configuration management, quality assurance and qualification liaison for the "
                   "tool's data, at every qualification level, with independence asked of quality "
                   "assurance at the higher levels."))),
             S("Tool Operational Requirements", "SECI", "1.4 8.6",
               "For each qualified tool, state what the tool must do in this project's environment, "
               "its inputs, outputs and options used, and the errors it must detect or must not "
               "introduce."),
             S("Tool Configuration and Qualification Data", "SECI", "1.4 8.6",
               "Identify each qualified tool's configuration index, its operational environment and "
               "the verification results of its qualification, with versions."),
             S("Tool Accomplishment Summary", "SAS", "1.4 10.3",
               "For each qualified tool, summarise the qualification as done: the level, the data "
               "produced, deviations from its plan and the open problem reports of the tool."))


def model_based():
    return G("DO-331 Model-Based Development and Verification",
             "An optional branch for the model-based supplement: keep it when requirements or "
             "design are expressed as models, delete it otherwise. Its items become sections of "
             "the PSAC, the standards, the SRD, the SDD and the SVP.",
             S("Model-Based Development (DO-331)", "PSAC", "1.4 1.1",
               "How the model-based supplement is applied: the models and the objectives it adds.",
               S("Models in the Plans", "PSAC", "1.4 1.1",
                 "Name the models, say whether each is a requirements model (in place of high-level "
                 "requirements) or a design model (in place of low-level requirements and "
                 "architecture), and list the modelling and code generation tools."),
               S("Model-Based Objectives", "PSAC", "1.4",
                 "The supplement adds to the Annex A tables: model standards in planning, the "
                 "compliance, accuracy and traceability of each model, model coverage analysis of "
                 "design models, and the review of simulation cases, procedures and results when "
                 "simulation earns verification credit. Say how each is met.")),
             S("Model Standards", "SRS SDS", "1.5",
               "Give the modelling rules: the notation and its subset, naming, the allowed blocks "
               "and constructs, and the complexity limits, for requirements and design models."),
             S("Requirements Models", "SRD", "2.1 2.2 3.1 3.2",
               "Identify the requirements models that hold high-level requirements, the textual "
               "requirements that complete them, and where their elements are traced to system "
               "requirements."),
             S("Design Models", "SDD", "2.3 2.4 4.1 4.2",
               "Identify the design models that hold the architecture and low-level requirements, "
               "and how model elements are traced to high-level requirements and to the code."),
             S("Model-Based Verification (DO-331)", "SVP", REQUIREMENTS_REVIEWS + " " + DESIGN_REVIEWS
               + " 6.1 6.3 7.1 7.2 7.4",
               "How models are verified: reviews and analyses, simulation and model coverage.",
               S("Model Verification", "SVP", REQUIREMENTS_REVIEWS + " " + DESIGN_REVIEWS,
                 "Describe how models are reviewed and analysed against their inputs and their "
                 "standards, as the requirements and design reviews are for text."),
               S("Model Simulation", "SVP SVCP", "7.1 7.2 6.1 6.3",
                 "If simulation is used for verification credit, describe the simulation cases, "
                 "procedures and results, how their correctness is reviewed, and which tests on the "
                 "target are still run."),
               S("Model Coverage Analysis", "SVP", "7.4",
                 "Describe how the requirements-based verification of a design model is shown to "
                 "exercise the whole model, and how unexercised parts are resolved.")))


def object_oriented():
    return G("DO-332 Object-Oriented Technology",
             "An optional branch for the supplement on object-oriented technology and related "
             "techniques: keep it when the software uses classes, inheritance, generics, "
             "exceptions or dynamic memory, delete it otherwise.",
             S("Object-Oriented Technology (DO-332)", "PSAC", "1.4 1.1",
               "How the object-oriented supplement is applied: the features used and the objectives "
               "it adds.",
               S("Object-Oriented Technology in the Plans", "PSAC", "1.4 1.1",
                 "Say which object-oriented features and related techniques the software uses, and "
                 "how the supplement's added objectives and activities are met."),
               S("Object-Oriented Objectives", "PSAC", "1.4",
                 "The supplement adds two verification objectives, local type consistency and "
                 "dynamic memory management, and activities for inheritance, overloading, type "
                 "conversion, exceptions and virtualisation. Confirm their levels against the "
                 "supplement.")),
             S("Object-Oriented Standards", "SDS SCS", "1.5",
               "Give the rules for class hierarchies, overriding, overloading, templates or "
               "generics, type conversions, exceptions and memory allocation, and the features "
               "that are forbidden."),
             S("Class Hierarchy and Type Consistency", "SDD", "2.3 4.9",
               "Describe the class hierarchy and show that every subclass can stand wherever its "
               "superclass is expected, or where it cannot and why that is safe."),
             S("Object-Oriented Verification (DO-332)", "SVP", "4.7 4.9 5.2 5.6 6.3 6.4",
               "How the added objectives and the vulnerabilities of the features used are verified.",
               S("Local Type Consistency Verification", "SVP", "4.9 5.2 6.3",
                 "Describe how substitutability is verified for every call that may dispatch to "
                 "more than one method, by analysis or by testing each possible target."),
               S("Dynamic Memory Management Verification", "SVP", "4.9 5.6 6.4",
                 "Describe how memory management is shown free of leaks, fragmentation failures, "
                 "premature freeing and unbounded allocation time."),
               S("Vulnerability Analysis", "SVP", "4.7 5.6",
                 "Describe how the vulnerabilities of the features used are analysed: inheritance, "
                 "parametric polymorphism, overloading, type conversion, exception management, "
                 "dynamic memory and virtualisation.")))


def formal_methods():
    return G("DO-333 Formal Methods",
             "An optional branch for the formal methods supplement: keep it when formal analysis "
             "replaces reviews, analyses or tests, delete it otherwise.",
             S("Formal Methods (DO-333)", "PSAC", "1.4 1.1",
               "How the formal methods supplement is applied: the notations, the credit sought and "
               "the objectives it adds.",
               S("Formal Methods in the Plans", "PSAC", "1.4 1.1",
                 "Name the formal notations and analysis tools, the life cycle data they are applied "
                 "to, and the review, analysis or test objectives for which formal analysis takes "
                 "credit."),
               S("Formal Methods Objectives", "PSAC", "1.4",
                 "The supplement adds objectives that each formal method is correctly defined, "
                 "justified and appropriate, and that the formal analysis cases, procedures and "
                 "results are correct. Say how each is met for each formal model.")),
             S("Formal Notations", "SRS SDS", "1.5",
               "Define each formal notation used, with its semantics and the rules for writing "
               "requirements or design in it."),
             S("Formal Analysis (DO-333)", "SVP", REQUIREMENTS_REVIEWS + " " + DESIGN_REVIEWS + " " + CODE_REVIEWS
               + " 6.3 6.4 7.3 7.4 7.7",
               "How formal analysis is done and what it shows, for each life cycle data it is applied "
               "to.",
               S("Soundness and Assumptions", "SVP", "3.2 4.2 4.7",
                 "Show that each analysis method is sound, so that it never claims a property that "
                 "does not hold, and list the assumptions it rests on with how each is justified."),
               S("Formal Analysis of Requirements and Design", "SVP", REQUIREMENTS_REVIEWS + " " + DESIGN_REVIEWS,
                 "Describe which properties of the formal requirements and design are proved, such "
                 "as consistency, compliance and absence of contradictions, and with which tools."),
               S("Formal Analysis of Code", "SVP", CODE_REVIEWS + " 6.3 6.4",
                 "Describe what formal analysis of source or object code shows, and which tests of "
                 "the executable object code it replaces, if any; integration on the target is still "
                 "tested."),
               S("Coverage by Formal Analysis", "SVP", "7.3 7.4 7.7",
                 "Describe how each requirement is shown completely covered by the proofs, that the "
                 "set of requirements is complete for the code, that no unintended data flow exists, "
                 "and how dead and deactivated code are found.")),
             S("Formal Analysis Cases, Procedures and Results", "SVCP", "7.1 7.2",
               "Record the formal analysis cases and procedures and their results, and how they are "
               "reviewed for correctness."))


# ---------------------------------------------------------------- the tree

def check_every_objective_carried(root):
    known = {row[0] for row in OBJECTIVE_TABLE}
    carried = set()
    for item in root.walk():
        if set(item.objectives) - known:
            raise ValueError("%r serves unknown objectives %s" % (item.title, sorted(set(item.objectives) - known)))
        carried.update(item.objectives)
    missing = [row[0] for row in OBJECTIVE_TABLE if row[0] not in carried]
    if missing:
        raise ValueError("DO-178C objectives carried by no item: " + ", ".join(missing))


FRAMEWORK = Framework(OBJECTIVES, DOCUMENT_CC, DO178B_CODES, opening_sections)


# The objectives each kind of record shows, as the sections name them.
RECORD_OBJECTIVES = {
    "Review Record": "1.6 1.7 " + ALL_VERIFICATION,
    "Test Result": TESTING + " 7.2 7.3 7.4",
    "Problem Report": "8.3",
    "SQA Record": "1.6 1.7 9.1 9.2 9.3 9.4 9.5",
    "SCM Record": "8.1 8.2 8.3 8.4 8.5 8.6",
    "Conformity Review Record": "9.5",
}


def sections():
    """The top-level sections after the front matter: DO-178B's documents,
    then one branch per supplement."""
    return [psac(), sdp(), svp(), scmp(), sqap(), srs(), sds(), scs(), svcp(), sdd(), srd(), svr(),
            seci(), sci(), sas(),
            tool_qualification(), model_based(), object_oriented(), formal_methods(),
            do178b.records(RECORD_OBJECTIVES)]


def outline():
    from front_matter import front_matter
    check_objective_table()
    root = Item("DO-178C Project", children=[
        front_matter(DO178B_CODES, TITLES, "SRD/SDD", "Software Requirements and Design Data")]
        + [FRAMEWORK.item(section) for section in sections()])
    check_every_objective_carried(root)
    return root
