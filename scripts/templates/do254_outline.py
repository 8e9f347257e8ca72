"""The DO-254 framework: one top-level group per life-cycle document, with
outlines after the standard's section 10, and applicability after its
Appendix A, which says per design assurance level which data items are
needed and under which hardware control category.

In DO-254 mode the loader clears objective values, so entries here carry
only control categories: HC1 is stored as control-category value 2 (written
"N1"), HC2 as value 1 ("N2").  DOCUMENT_HC gives each document's category
per level A, B, C, D ("1" HC1, "2" HC2, "-" not needed); an item may name
its own levels and categories where a part of a document is needed more or
less widely than the document as a whole.
"""

from engine import Item, DO254_CODES, make_entry, entry_from_code, controls_of, CC1, CC2

# The life cycle data of Appendix A: its hardware control category per level
# A, B, C, D ("1" HC1, "2" HC2, "-" not called for) and how sure the reading
# is ("low": to confirm against the standard).
DATA_ITEMS = {
    "PHAC": ("1111", "medium"),
    "Hardware Design Plan": ("1122", "low"),
    "Hardware Validation Plan": ("1122", "low"),
    "Hardware Verification Plan": ("1122", "low"),
    "Hardware Configuration Management Plan": ("1111", "low"),
    "Hardware Process Assurance Plan": ("1122", "low"),
    "Requirements Standards": ("11--", "low"),
    "Hardware Design Standards": ("11--", "low"),
    "Validation and Verification Standards": ("11--", "low"),
    "Hardware Archive Standards": ("22--", "low"),
    "Hardware Requirements": ("1111", "medium"),
    "Conceptual Design Data": ("2222", "low"),
    "Detailed Design Data": ("1111", "medium"),
    "Top-Level Drawing": ("1111", "medium"),
    "Assembly Drawings": ("1111", "medium"),
    "Installation Control Drawings": ("1111", "medium"),
    "Hardware/Software Interface Data": ("1111", "medium"),
    "Hardware Traceability Data": ("2222", "low"),
    "Review and Analysis Procedures": ("1122", "low"),
    "Review and Analysis Results": ("2222", "low"),
    "Test Procedures": ("1122", "low"),
    "Test Results": ("2222", "low"),
    "Hardware Acceptance Test Criteria": ("2222", "low"),
    "Problem Reports": ("2222", "medium"),
    "Hardware CM Records": ("2222", "medium"),
    "Hardware Process Assurance Records": ("2222", "medium"),
    "HAS": ("1111", "medium"),
}

# The Appendix A data items each document holds; a document's category at a
# level is the strictest of theirs, and items of a document that hold other
# data (conceptual design data, procedures) name their own.
DOCUMENT_DATA = {
    "PHAC": ["PHAC"], "HDP": ["Hardware Design Plan"],
    "HVVP": ["Hardware Validation Plan", "Hardware Verification Plan"],
    "HCMP": ["Hardware Configuration Management Plan"], "HPAP": ["Hardware Process Assurance Plan"],
    "RS": ["Requirements Standards"], "HDS": ["Hardware Design Standards"],
    "VVS": ["Validation and Verification Standards"], "HRD": ["Hardware Requirements"],
    "HDRD": ["Detailed Design Data"],
    "HTPR": ["Hardware Traceability Data", "Review and Analysis Results", "Test Results"],
    "HATC": ["Hardware Acceptance Test Criteria"], "HARS": ["Hardware Archive Standards"], "HAS": ["HAS"],
}


def _strictest(data_items):
    levels = ""
    for index in range(4):
        needed = [DATA_ITEMS[d][0][index] for d in data_items if DATA_ITEMS[d][0][index] != "-"]
        levels += min(needed) if needed else "-"
    return levels


DOCUMENT_HC = {code: _strictest(data) for code, data in DOCUMENT_DATA.items()}
PROCEDURES_HC = _strictest(["Review and Analysis Procedures", "Test Procedures"])
CONCEPTUAL_HC = _strictest(["Conceptual Design Data"])

_PLANS = ("PHAC, Hardware Design Plan, Hardware Validation Plan, Hardware Verification Plan, "
          "Hardware Configuration Management Plan, Hardware Process Assurance Plan")
_STANDARDS = ("Requirements Standards, Hardware Design Standards, Validation and Verification Standards, "
              "Hardware Archive Standards")

# The objectives of the process sections 4 to 9 (numbered within each
# section, "5.1-2" is the second of 5.1) and the additional assurance of
# Appendix B ("B-n"): description in our own words, what levels A to D ask
# ("I" with independence, "Y", "-"), the Appendix A data items that show it,
# and how sure the reading is.  The process objectives hold at every level;
# the levels change the data, its control category and independence.
OBJECTIVE_TABLE = [
    ("4.1-1", "Define the hardware design life cycle processes, their activities and responsibilities",
     "YYYY", _PLANS, "high"),
    ("4.1-2", "Select and define the standards to be used", "YYYY", _STANDARDS + ", Hardware Design Plan", "high"),
    ("4.1-3", "Select or define the design and verification environments and tools", "YYYY",
     "Hardware Design Plan, Hardware Verification Plan", "high"),
    ("4.1-4", "Propose to the authority how each objective will be met, with the level A and B strategies",
     "YYYY", "PHAC", "high"),
    ("5.1-1", "Capture and document the allocated and derived hardware requirements", "YYYY",
     "Hardware Requirements", "medium"),
    ("5.1-2", "Feed derived requirements back to the system and safety processes", "YYYY",
     "Hardware Requirements", "medium"),
    ("5.1-3", "Report requirement omissions and errors for resolution", "YYYY", "Problem Reports", "medium"),
    ("5.2-1", "Produce a conceptual design consistent with the requirements", "YYYY",
     "Conceptual Design Data", "medium"),
    ("5.2-2", "Feed derived requirements of the conceptual design back", "YYYY", "Hardware Requirements",
     "medium"),
    ("5.2-3", "Report requirement omissions and errors found in conceptual design", "YYYY", "Problem Reports",
     "medium"),
    ("5.3-1", "Produce the detailed design from the requirements and the conceptual design", "YYYY",
     "Detailed Design Data, Hardware/Software Interface Data", "medium"),
    ("5.3-2", "Feed derived requirements of the detailed design back", "YYYY", "Hardware Requirements",
     "medium"),
    ("5.3-3", "Report requirement omissions and errors found in detailed design", "YYYY", "Problem Reports",
     "medium"),
    ("5.4-1", "Build the item from the detailed design with representative manufacturing processes", "YYYY",
     "Detailed Design Data, Assembly Drawings", "medium"),
    ("5.4-2", "Complete the implementation, assembly and installation data", "YYYY",
     "Top-Level Drawing, Assembly Drawings, Installation Control Drawings", "medium"),
    ("5.4-3", "Feed derived requirements of the implementation back", "YYYY", "Hardware Requirements",
     "medium"),
    ("5.4-4", "Report requirement omissions and errors found in implementation", "YYYY", "Problem Reports",
     "medium"),
    ("5.5-1", "Baseline all the design and manufacturing data needed to replicate the item", "YYYY",
     "Top-Level Drawing, Hardware CM Records", "medium"),
    ("5.5-2", "Document the safety-related manufacturing requirements and put controls in place", "YYYY",
     "Hardware Acceptance Test Criteria", "medium"),
    ("5.5-3", "Feed derived requirements of production transition back", "YYYY", "Hardware Requirements",
     "medium"),
    ("5.5-4", "Report errors and omissions found in production transition", "YYYY", "Problem Reports",
     "medium"),
    ("6.1-1", "Derived requirements are shown to be correct and complete", "IIYY",
     "Review and Analysis Results", "low"),
    ("6.1-2", "Derived requirements are evaluated for their effect on safety", "IIYY",
     "Review and Analysis Results", "low"),
    ("6.1-3", "Validation omissions and errors are fed back for resolution", "YYYY", "Problem Reports",
     "medium"),
    ("6.2-1", "Evidence that the implemented hardware meets its requirements", "IIYY",
     "Test Procedures, Test Results, Review and Analysis Results", "medium"),
    ("6.2-2", "Traceability between requirements, implementation and verification", "YYYY",
     "Hardware Traceability Data", "medium"),
    ("6.2-3", "Acceptance test criteria fit the design assurance level of the functions", "YYYY",
     "Hardware Acceptance Test Criteria", "medium"),
    ("6.2-4", "Verification omissions and errors are fed back for resolution", "YYYY", "Problem Reports",
     "medium"),
    ("7-1", "Each configuration item is uniquely identified and documented", "YYYY", "Hardware CM Records",
     "medium"),
    ("7-2", "Configuration items can be replicated consistently and accurately", "YYYY",
     "Hardware CM Records", "medium"),
    ("7-3", "Changes to configuration items are identified and tracked under control", "YYYY",
     "Problem Reports, Hardware CM Records", "medium"),
    ("8-1", "The life cycle processes follow the approved plans", "YYYY",
     "Hardware Process Assurance Records", "medium"),
    ("8-2", "The life cycle data follows the approved plans", "YYYY", "Hardware Process Assurance Records",
     "medium"),
    ("8-3", "The item used for conformity assessment is built to its life cycle data", "YYYY",
     "Hardware Process Assurance Records", "medium"),
    ("9-1", "Communication and understanding with the certification authority", "YYYY", "PHAC", "medium"),
    ("9-2", "Means of compliance and planning agreed with the authority", "YYYY", "PHAC", "medium"),
    ("9-3", "Compliance substantiated, with the accomplishment summary", "YYYY", "HAS", "medium"),
    ("B-1", "Functional failure path analysis of the level A and B functions", "YY--", "PHAC", "medium"),
    ("B-2", "Architectural mitigation of design errors on the failure paths", "YY--",
     "Conceptual Design Data, Review and Analysis Results", "medium"),
    ("B-3", "Product service experience as supplementary evidence, where claimed", "YY--", "PHAC", "medium"),
    ("B-4", "Elemental analysis of the design elements on the failure paths, where chosen", "YY--",
     "Review and Analysis Results", "medium"),
    ("B-5", "Safety-specific analysis of the failure paths, where chosen", "YY--",
     "Review and Analysis Results", "medium"),
    ("B-6", "Formal methods on the failure paths, where chosen", "YY--", "Review and Analysis Results",
     "medium"),
]

# The process sections the objectives belong to, and the paragraph that
# states each section's objectives ("B": Appendix B).
TABLE_TITLES = {
    "4.1": "Planning", "5.1": "Requirements capture", "5.2": "Conceptual design", "5.3": "Detailed design",
    "5.4": "Implementation", "5.5": "Production transition", "6.1": "Validation", "6.2": "Verification",
    "7": "Configuration management", "8": "Process assurance", "9": "Certification liaison",
    "B": "Additional design assurance for levels A and B",
}
PARAGRAPHS = {"9-2": "9.1", "9-3": "9.2"}  # the others: their section's number


def paragraph_of(objective):
    table = objective.rsplit("-", 1)[0]
    return PARAGRAPHS.get(objective, "Appendix B" if table == "B" else table)


_CONFIDENCE_ORDER = ["low", "medium", "high"]


def objective_table():
    """The rows of the framework's objective table but their items.  A
    row's confidence is the lowest of the objective's and of the data items
    its control categories come from."""
    rows = []
    for objective, description, levels, output, confidence in OBJECTIVE_TABLE:
        table, number = objective.rsplit("-", 1)
        row = {"objective": objective, "table": table, "number": number, "description": description,
               "output": output, "do178b": "", "paragraph": paragraph_of(objective),
               "table_title": TABLE_TITLES[table],
               "controls": controls_of(output, levels, {d: c for d, (c, _) in DATA_ITEMS.items()}, "HC")}
        outputs = output.split(", ")
        lowest = [confidence] + [DATA_ITEMS[o][1] for o in outputs]
        row["confidence"] = min(lowest, key=_CONFIDENCE_ORDER.index)
        for index, level in enumerate("abcd"):
            row["level_" + level] = levels[index]
            needed = [DATA_ITEMS[o][0][index] for o in outputs if DATA_ITEMS[o][0][index] != "-"]
            row["control_" + level] = "HC" + min(needed) if levels[index] != "-" and needed else "-"
        rows.append(row)
    return rows


_HC_VALUE = {"1": CC1, "2": CC2, "-": 0}


def applicability(docs, levels, hc=None, level_e=False, explicit=None):
    entries = [0] * 8
    for index, level in enumerate("ABCD"):
        if level not in levels:
            continue
        if hc is not None:
            category = _HC_VALUE[hc[index]]
        else:
            category = max([_HC_VALUE[DOCUMENT_HC[d][index]] for d in docs] or [0])
        entries[3 + index] = make_entry(0, category or CC2)
    if level_e:
        entries[7] = entry_from_code("N2")
    for level, code in (explicit or {}).items():
        entries[3 + "ABCDE".index(level)] = entry_from_code(code)
    return entries


def default_levels(docs):
    return "".join(l for i, l in enumerate("ABCD")
                   if any(DOCUMENT_HC[d][i] != "-" for d in docs))


def H(title, docs, objectives, hint, *children, levels=None, hc=None, type=None, text=None, e=False,
      explicit=None):
    """One item: `docs` and `objectives` are space-separated lists."""
    doc_list = docs.split()
    if levels is None:
        levels = default_levels(doc_list)
    return Item(title, hint=hint, type=type,
                text=("TBD" if not children or (type or "").startswith("TBD") else "") if text is None else text,
                documents=[DO254_CODES.index(d) for d in doc_list],
                entries=applicability(doc_list, levels, hc, e, explicit),
                children=children, objectives=objectives.split())


def G(title, code, hint, *children):
    """A top-level group that holds one document's outline; every document
    opens with its introduction, references and glossary."""
    return Item(title, hint=hint, children=opening_sections(title, code) + list(children))


def opening_sections(title, code):
    """What real project documents open with; needed wherever the document
    is, with its control category."""
    def item(item_title, hint, *children):
        return H(item_title, code, "", hint, *children, text="" if children else "TBD")
    return [
        item("Introduction", "What the %s is for and where it stands among the project's documents." % title,
             item("Purpose and Scope",
                  "State what this %s is for, what it covers and what it leaves to other documents." % title),
             item("System and Hardware Item Covered",
                  "Name the system and the hardware item this document covers, with part numbers and "
                  "versions, and its design assurance level."),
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


# Standards that levels C and D do not call for keep a scope item that says so.
SCOPE_AT_C_AND_D = {"C": "N2", "D": "N2"}


def phac():
    return G("Plan for Hardware Aspects of Certification", "PHAC",
             "The PHAC: the applicant's proposal of how the hardware item will be shown to "
             "comply. Items below marked for the PHAC become its sections.",
             H("System Overview", "PHAC", "4.1-4 9-1",
               "Describe the system, its functions and where the hardware item fits, including the "
               "allocation of functions between hardware and software.", e=True),
             H("Hardware Overview", "PHAC", "4.1-4",
               "Describe the hardware item: its functions, its architecture, the devices used "
               "(programmable logic, boards, COTS parts) and its safety features.", e=True),
             H("Certification Considerations", "PHAC", "4.1-4",
               "The certification basis, the design assurance level and the related analysis.",
               H("Certification Basis", "PHAC", "4.1-4 9-2",
                 "Name the certification basis and the means of compliance proposed, and any "
                 "agreements already reached with the authority.", e=True),
               H("Design Assurance Level and Its Justification", "PHAC", "4.1-4 9-2",
                 "State the design assurance level of each function of the item and show how the "
                 "system safety assessment leads to it.", e=True),
               H("Functional Failure Path Analysis", "PHAC", "B-1",
                 "For level A and B functions, identify the paths through the design whose failure "
                 "leads to the failure condition, and the extra assurance applied to each.",
                 levels="AB")),
             H("Hardware Design Life Cycle", "PHAC", "4.1-1",
               "Summarise the life cycle processes, the organisations that carry them out and how "
               "they relate; refer to the other plans for detail."),
             H("Hardware Design Life Cycle Data", "PHAC", "4.1-1 9-2",
               "List the life cycle data to be produced, which is submitted and which is kept "
               "available, and its control category."),
             H("Additional Considerations", "PHAC", "4.1-4",
               "Features of the project that affect certification. Say \"Not applicable\" where an "
               "item does not concern the project.",
               H("Previously Developed Hardware", "PHAC", "4.1-4",
                 "Identify reused hardware, its earlier approval and what is done to close the gaps "
                 "for this use."),
               H("Commercial Off-the-Shelf Components", "PHAC", "4.1-4",
                 "Describe how COTS components are selected, qualified and monitored, including "
                 "their errata and obsolescence."),
               H("Product Service Experience", "PHAC", "4.1-4 B-3",
                 "If service experience is claimed as evidence, describe it and why it applies."),
               H("Tool Assessment and Qualification", "PHAC", "4.1-3",
                 "List the design and verification tools, whether their output is independently "
                 "checked, and how each tool that needs it will be qualified.")),
             H("Alternative Methods", "PHAC", "4.1-4",
               "Describe any method that departs from the standard's guidance and why it gives "
               "equal assurance."),
             H("Certification Schedule", "PHAC", "9-1",
               "Give the milestones and the planned reviews and submissions to the authority."))


def hdp():
    return G("Hardware Design Plan", "HDP",
             "The HDP: how the hardware design processes are carried out.",
             H("Scope of the Plan", "HDP", "4.1-1",
               "State what the plan covers and for which hardware item. At level D it may be short, "
               "but the design processes still need their plan."),
             H("Hardware Item Description", "HDP", "4.1-1",
               "Describe the hardware item the plan is for: its function, the devices and boards "
               "it consists of and its design assurance level."),
             H("Design Processes", "HDP", "4.1-1",
               "The processes from requirements to production, with their activities and outputs.",
               H("Requirements Capture", "HDP", "4.1-1",
                 "Describe how hardware requirements are captured from the system requirements and "
                 "recorded."),
               H("Conceptual Design", "HDP", "4.1-1",
                 "Describe how the high-level architecture and functional blocks are developed and "
                 "assessed."),
               H("Detailed Design", "HDP", "4.1-1",
                 "Describe how the detailed design is produced, for example in a hardware "
                 "description language or as schematics."),
               H("Implementation", "HDP", "4.1-1",
                 "Describe how the design is turned into hardware: synthesis, place and route, "
                 "board manufacture."),
               H("Production Transition", "HDP", "4.1-1 5.5-2",
                 "Describe how the design data is handed to manufacturing and how production is "
                 "checked against it.")),
             H("Design Environment", "HDP", "4.1-3",
               "Identify the design tools and their versions, and the rules for their use. The "
               "environment must be reproducible, so that the design can be rebuilt later."),
             H("Design Transition Criteria", "HDP", "4.1-1",
               "Give the conditions to start and finish each design process, so that no process "
               "builds on inputs that are not yet reviewed."),
             H("Design Standards Reference", "HDP", "4.1-2",
               "Name the requirements and design standards that apply, so that reviewers know "
               "which rules the design is checked against."),
             H("Design Data to Be Produced", "HDP", "4.1-1",
               "List the design data each process produces, such as requirements, conceptual and "
               "detailed design data and the drawings, and their control category."),
             H("Coordination with Other Processes", "HDP", "4.1-1",
               "Describe how design works with validation, verification, configuration management, "
               "process assurance and certification liaison, and how problems found are fed back."))


def hvvp():
    return G("Hardware Validation and Verification Plan", "HVVP",
             "The HVVP: how derived requirements are validated and how the hardware is verified "
             "against its requirements.",
             H("Scope of the Plan", "HVVP", "4.1-1",
               "State what the plan covers and for which hardware item. Validation and verification "
               "are planned at every level, level D included."),
             H("Validation", "HVVP", "4.1-1",
               "How requirements, in particular derived ones, are shown to be correct and complete.",
               H("Validation Methods", "HVVP", "4.1-1",
                 "Describe the reviews, analyses and simulations used to validate requirements."),
               H("Validation Environment", "HVVP", "4.1-3",
                 "Describe the tools and models used for validation, and how far their results can "
                 "be trusted."),
               H("Validation Data", "HVVP", "4.1-1",
                 "List the records validation produces and where they are kept; they are the "
                 "evidence that each derived requirement was shown to be correct."),
               H("Validation Transition Criteria", "HVVP", "4.1-1",
                 "Give the conditions to start and finish validation, so that derived requirements "
                 "are validated before the design relies on them."),
               H("Validation Independence", "HVVP", "6.1-1 6.1-2",
                 "Describe how, for level A and B functions, derived requirements are validated by "
                 "someone other than their author.", levels="AB")),
             H("Verification", "HVVP", "4.1-1",
               "How the hardware is shown to meet its requirements.",
               H("Verification Methods", "HVVP", "4.1-1",
                 "Describe the reviews, analyses and tests, and which requirements each method "
                 "verifies."),
               H("Verification Environment", "HVVP", "4.1-3",
                 "Describe the test equipment, simulators and target boards used, and any "
                 "difference between the test set-up and the installed item."),
               H("Requirements Coverage", "HVVP", "4.1-1",
                 "Describe how the project shows that every requirement is verified, for example "
                 "from the trace blocks of the test case items."),
               H("Verification Transition Criteria", "HVVP", "4.1-1",
                 "Give the conditions to start and finish each verification activity, so that "
                 "tests run only on a controlled configuration."),
               H("Verification Data", "HVVP", "4.1-1 6.2-2",
                 "List the verification data produced, such as procedures, results and trace data, "
                 "and where each is kept.")),
             H("Verification Independence", "HVVP", "4.1-1",
               "Describe how independence of verification is obtained for level A and B functions.",
               levels="AB"),
             H("Additional Assurance for Level A and B", "HVVP", "B-2 B-4 B-5 B-6",
               "The extra assurance applied to the functional failure paths of level A and B "
               "functions.",
               H("Architectural Mitigation", "HVVP", "B-2",
                 "Describe the architectural means, such as dissimilarity, redundancy, monitoring "
                 "or isolation, that keep a single design error from causing the failure condition, "
                 "and how the architecture itself is verified.", levels="AB"),
               H("Elemental Analysis", "HVVP", "B-4",
                 "Describe how the design elements are exercised by the requirements-based tests "
                 "and how elements left unexercised are resolved.", levels="AB"),
               H("Full Element Coverage", "HVVP", "B-4",
                 "At level A, state that every design element of the failure paths is covered, how "
                 "coverage is measured and how any remaining element is justified.", levels="A"),
               H("Safety-Specific Analysis", "HVVP", "B-5",
                 "Describe the analysis of the design against the safety-related requirements and "
                 "failure conditions.", levels="AB"),
               H("Formal Methods", "HVVP", "B-6",
                 "If formal methods are used, describe what is proved and with which tools.",
                 levels="AB"),
               levels="AB"))


def hcmp():
    return G("Hardware Configuration Management Plan", "HCMP",
             "The HCMP: how hardware configuration items and their data are identified and "
             "controlled.",
             H("Configuration Management Environment", "HCMP", "4.1-1",
               "Describe the organisation, tools and procedures of configuration management."),
             H("Configuration Identification", "HCMP", "7-1",
               "Describe how every hardware item and data item gets a unique identifier and "
               "version."),
             H("Baselines", "HCMP", "7-2 5.5-1",
               "Describe when baselines are established and how they are protected, so that "
               "every delivered item can be traced to a known set of data."),
             H("Problem Reporting and Corrective Action", "HCMP", "7-3 5.1-3 5.2-3 5.3-3 5.4-4 5.5-4 6.1-3 6.2-4",
               "Describe how problems are reported, assessed for their effect on safety, tracked "
               "to closure and recorded."),
             H("Change Control", "HCMP", "7-3",
               "Describe how changes are authorised, made, verified and recorded, so that nothing "
               "changes without a record and a review of its impact."),
             H("Release, Archive and Retrieval", "HCMP", "7-2",
               "Describe how data is released for production, archived and retrieved, and who may "
               "release it."),
             H("Data Retention", "HCMP", "7-2",
               "State how long data is kept and where. It must stay available for as long as the "
               "product is in service."),
             H("Control Categories", "HCMP", "7-1",
               "State which data is controlled as HC1 and which as HC2, and the controls for each."),
             H("Supplier Control", "HCMP", "7-1",
               "Describe how suppliers' configuration management is aligned and overseen.",
               levels="ABC"))


def hpap():
    return G("Hardware Process Assurance Plan", "HPAP",
             "The HPAP: how process assurance makes sure that the plans and standards are "
             "followed.",
             H("Process Assurance Organisation", "HPAP", "4.1-1 8-1",
               "Describe the process assurance organisation, its authority and its independence."),
             H("Process Assurance Activities", "HPAP", "8-1 8-2",
               "Describe the audits and checks made on each life cycle process, to show that the "
               "processes follow the approved plans."),
             H("Audits and Reviews", "HPAP", "8-1 8-2",
               "Describe when audits take place and how findings are recorded and closed."),
             H("Deviation Handling", "HPAP", "8-1",
               "Describe how deviations from the plans are detected, recorded and resolved."),
             H("Conformity Review", "HPAP", "8-3",
               "Describe the final review that confirms the item and its data are complete and "
               "consistent."),
             H("Process Assurance Records", "HPAP", "8-1 8-2 8-3",
               "List the records process assurance keeps, such as audit reports and the conformity "
               "review report, and where they are kept."),
             H("Supplier Oversight", "HPAP", "8-1",
               "Describe how suppliers' processes are monitored, since their work is part of the "
               "assurance of the item.", levels="ABC"))


def standard(title, code, description, items):
    return G(title, code, description,
             H("Scope of the Standard", code, "4.1-2",
               "State what the standard covers and who must follow it. At levels C and D no standard "
               "is called for; say so here or name the rules applied anyway.", explicit=SCOPE_AT_C_AND_D),
             *[H(t, code, "4.1-2", h) for t, h in items])


def rs():
    return standard(
        "Requirements Standards", "RS",
        "The requirements standards: rules for writing hardware requirements.",
        [("Requirement Capture Methods", "Describe the methods and tools for capturing requirements, so that all engineers "
          "record them the same way."),
         ("Requirement Notation and Attributes",
          "Give the notation and the attributes each requirement carries, such as a label like "
          "[SR3], its source and its verification method."),
         ("Writing Verifiable Requirements",
          "Give the rules that make a requirement unambiguous and verifiable, such as one shall per "
          "requirement and measurable values."),
         ("Derived Requirements Feedback",
          "Describe how derived requirements are marked and fed back to the system and safety "
          "processes.")])


def hds():
    return standard(
        "Hardware Design Standards", "HDS",
        "The design standards: rules for design representation and implementation.",
        [("Design Representation Rules",
          "Give the rules for schematics and for hardware description language source."),
         ("Design Naming Conventions", "Give the naming rules for signals, blocks and files, so that a reviewer can follow "
          "a signal through the design."),
         ("Coding Guidelines for Hardware Description Languages",
          "Give the coding rules, such as synchronous design, reset handling and clock domain "
          "crossing."),
         ("Component Selection Criteria",
          "Give the criteria for selecting devices and COTS components, such as service "
          "history, errata and availability over the product life."),
         ("Design Tool Constraints", "State restrictions on the design tools and their settings, for example synthesis "
          "options that could change the behaviour.")])


def vvs():
    return standard(
        "Validation and Verification Standards", "VVS",
        "The validation and verification standards: rules for reviews, analyses and tests.",
        [("Review Checklists", "Give the checklists and criteria for each kind of review, so that reviews are "
          "repeatable and their records comparable."),
         ("Analysis Methods", "Describe the accepted analysis methods, such as timing analysis, and the records "
          "each one must leave."),
         ("Test Case and Procedure Rules",
          "Give the rules for writing test cases and procedures, including naming and the link to "
          "requirements."),
         ("Pass and Fail Criteria", "Give the rules for stating and judging expected results, including tolerances, so "
          "that a pass or fail is never a matter of opinion.")])


def hars():
    return standard(
        "Hardware Archive Standards", "HARS",
        "The archive standards: how the hardware data is kept so that it can be retrieved for "
        "the life of the product.",
        [("Archive Media and Formats",
          "Name the media and file formats used, chosen so that they stay readable."),
         ("Retention Periods", "State how long each kind of data is kept, at least for the service life of the "
          "product."),
         ("Retrieval and Regeneration",
          "Describe how archived data is retrieved and how the hardware can be regenerated from it."),
         ("Storage Conditions and Media Refresh",
          "Describe where archives are stored and how media are checked and refreshed.")])


def test_case(hint):
    return H("Test Case", "HTPR", "6.2-1", hint, type="TBD_Test_Case")


def hrd():
    return G("Hardware Requirements Data", "HRD",
             "The HRD: the hardware requirements. Each requirement item belongs to the HRD only; the "
             "design elements below it belong to the HDRD and its test cases to the HTPR. The "
             "documents trace to each other by labels: a trace block names the labels of the items "
             "an item comes from or verifies.",
             H("Allocation of System Requirements to Hardware", "HRD", "5.1-1",
               "Describe which system requirements are allocated to this hardware item, with "
               "attention to safety-related ones."),
             H("Hardware Requirements", "HRD HDRD HTPR", "5.1-1",
               "The requirements of the item. Add one requirement item per requirement; in the HDRD "
               "and HTPR this section gathers their design elements and test cases.",
               H("Hardware Requirement", "HRD", "5.1-1 6.2-2",
                 "One requirement with a line that begins with its label and has the word shall, for "
                 "example \"[SR3] The device shall ...\". Name the system requirements it comes from "
                 "in a trace block, such as <trace>SYS-010</trace>. Its test cases and design "
                 "elements go below it.",
                 test_case("A test case for the requirement above: inputs, expected results and "
                           "pass criteria. Begin its title with its identifier, for example TC-001 "
                           "Power-Up, and name the verified labels in a trace block, such as "
                           "<trace>[SR3]</trace>."),
                 H("Design Element", "HDRD", "5.3-1 6.2-2",
                   "One element of the design that implements the requirement above, with a line "
                   "that begins with its label, for example \"[SL4] The state machine ...\". Its "
                   "trace block names the requirement's label, the system requirements and the "
                   "design files, such as <trace>[SR3], pump_fsm.vhd</trace>.",
                   test_case("A test case that exercises the design element above, with its inputs and expected "
                             "results. Begin its title with its identifier, for example TC-101, and "
                             "name the labels it verifies in a trace block."),
                   type="TBD_Design_Element", hc="1122"),
                 type="TBD_Hardware_Requirement")),
             H("Derived Requirements", "HRD HTPR", "5.1-2",
               "Requirements that arise from design decisions. Each must be validated and fed back "
               "to the system safety assessment.",
               H("Derived Requirement", "HRD", "5.1-2 5.2-2 5.3-2 5.4-3 5.5-3 6.1-1 6.1-2",
                 "One derived requirement with a line that begins with its label, for example "
                 "\"[SR20] The device shall ...\", and the design decision it comes from, which its "
                 "trace block names. Say in its text that it was fed back to the system safety "
                 "assessment.",
                 test_case("A test case for the derived requirement above. Begin its title with its "
                           "identifier, for example TC-020, and name the verified labels in a trace "
                           "block."),
                 type="TBD_Derived_Requirement")),
             H("Interface Requirements", "HRD", "5.1-1",
               "State the electrical, timing and protocol requirements of each interface, as the "
               "connected equipment relies on them."),
             H("Environmental and Performance Requirements", "HRD", "5.1-1",
               "State temperature, power, timing and other performance requirements, with the "
               "ranges over which they must hold."),
             H("Safety-Related Requirements", "HRD", "5.1-1 6.1-2",
               "State the requirements that protect against the failure conditions, such as "
               "monitors and fail-safe states."))


def hdrd():
    return G("Hardware Design Representation Data", "HDRD",
             "The HDRD: the conceptual and detailed design data from which the hardware is built.",
             H("Conceptual Design Data", "HDRD", "5.2-1",
               "The high-level description of the design.",
               H("Functional Block Description", "HDRD", "5.2-1",
                 "Describe the functional blocks and how they work together, as the basis for the "
                 "detailed design and its review.", hc=CONCEPTUAL_HC),
               H("Architecture and Resource Usage", "HDRD", "5.2-1",
                 "Describe the architecture and the use of device resources with their margins.",
                 hc=CONCEPTUAL_HC)),
             H("Detailed Design Data", "HDRD", "5.3-1",
               "The data needed to build, install and interface the hardware.",
               H("Top-Level Drawing", "HDRD", "5.4-2 5.5-1",
                 "Identify the item and list every part of its configuration. This drawing is what "
                 "defines the certified configuration.", hc="1111"),
               H("Assembly Drawings", "HDRD", "5.4-2", "Identify the assembly drawings and their versions, needed to build the item "
                 "consistently."),
               H("Installation Control Drawings", "HDRD", "5.4-2",
                 "Identify the drawings that define how the item is installed, since installation "
                 "can affect its behaviour."),
               H("Hardware and Software Interface Data", "HDRD", "5.3-1",
                 "Describe registers, memory maps and timing that software relies on; the software "
                 "team builds on this data."),
               H("Design Source Identification", "HDRD", "5.3-1 5.4-1",
                 "List the design source files, such as hardware description language files and "
                 "constraint files, with their versions.")))


def htpr():
    return G("Hardware Test Procedures and Results", "HTPR",
             "The HTPR: traceability, review and analysis records, test procedures and results.",
             H("Traceability Data", "HTPR", "6.2-2",
               "Describe where the traces between requirements, design, tests and results are "
               "kept; the trace blocks of the requirement items give them.", levels="ABC"),
             H("Review and Analysis Procedures", "HTPR", "6.2-1",
               "Give the procedures of the reviews and analyses, with their checklists and the "
               "records they leave.", levels="ABC", hc=PROCEDURES_HC),
             H("Review and Analysis Results", "HTPR", "",
               "Summarise the results of the reviews and analyses, the actions taken on their "
               "findings and what is still open. Each review is a review record in the Records "
               "part, which carries its objectives.", levels="ABCD"),
             H("Test Environment", "HTPR", "6.2-1",
               "Describe the test equipment and set-up used, with its configuration, so that the "
               "tests can be repeated."),
             H("Test Procedures", "HTPR", "6.2-1",
               "The procedures that run the test cases.",
               H("Test Procedure", "HTPR", "6.2-1",
                 "One procedure: set-up, steps, the test cases it runs and how results are judged.",
                 type="TBD_Test_Procedure", hc=PROCEDURES_HC), hc=PROCEDURES_HC),
             H("Test Results", "HTPR", "6.2-1",
               "Record the results of each procedure and any discrepancies, with the configuration "
               "of the item tested."),
             H("Elemental Analysis Results", "HTPR", "B-4",
               "Record the element coverage achieved and how uncovered elements were resolved.",
               levels="AB"))


def hatc():
    return G("Hardware Acceptance Test Criteria", "HATC",
             "The HATC: the criteria with which each produced unit is accepted.",
             H("Scope of Acceptance Testing", "HATC", "6.2-3 5.5-2",
               "State what acceptance testing covers and when it is applied, for example to every "
               "unit that leaves production."),
             H("Acceptance Test Procedures", "HATC", "6.2-3",
               "Describe the tests each unit undergoes, chosen to find manufacturing faults."),
             H("Acceptance Pass and Fail Criteria", "HATC", "6.2-3",
               "Give the criteria that a unit must meet to be accepted, with tolerances."),
             H("Acceptance Test Equipment", "HATC", "6.2-3",
               "Identify the test equipment and its calibration, on which the acceptance results "
               "depend."))


def has():
    return G("Hardware Accomplishment Summary", "HAS",
             "The HAS: the summary with which compliance with the PHAC is shown.",
             H("System Overview", "HAS", "9-3", "Summarise the system as built, noting any differences from the PHAC.", e=True),
             H("Hardware Overview", "HAS", "9-3", "Summarise the hardware item as built, noting any differences from the PHAC."),
             H("Certification Considerations", "HAS", "9-3",
               "Restate the certification basis and design assurance level, and how issues raised "
               "during the project were resolved.", e=True),
             H("Hardware Design Life Cycle", "HAS", "9-3",
               "Summarise the life cycle followed and any departures from the plans."),
             H("Hardware Design Life Cycle Data", "HAS", "9-3",
               "List the life cycle data produced, with identifiers and versions."),
             H("Additional Considerations", "HAS", "9-3",
               "Summarise how the additional considerations of the PHAC were handled."),
             H("Alternative Methods Used", "HAS", "9-3",
               "Summarise any alternative methods actually used and the authority's acceptance of "
               "them."),
             H("Hardware Identification", "HAS", "9-3 5.5-1",
               "Identify the hardware item by part number and version, matching the top-level "
               "drawing.", e=True),
             H("Change History", "HAS", "9-3 7-3", "Summarise the changes since the previous approved version, if any."),
             H("Hardware Status", "HAS", "9-3 7-3",
               "The problem reports still open at the time of approval.",
               H("Open Problem Report", "HAS", "9-3 7-3",
                 "One open problem report: its identifier, its effect on safety and function, and "
                 "the reason it may stay open. Add one item per report.",
                 type="TBD_Open_Problem_Report")),
             H("Verification Results Summary", "HAS HTPR", "6.2-1 9-3",
               "The results of verification, per procedure; each item appears in the HTPR and the "
               "HAS.",
               H("Verification Result", "HAS HTPR", "6.2-1 9-3",
                 "The outcome of one procedure: what was run, on which version, and the result.",
                 type="TBD_Verification_Result")),
             H("Compliance Statement", "HAS", "9-3",
               "State that the hardware complies with the PHAC, and summarise any deviation.",
               e=True))


# The objectives each kind of record shows.
RECORD_OBJECTIVES = {
    "Review Record": "6.1-1 6.1-2 6.2-1 6.2-2 6.2-3 B-2 B-4 B-5 B-6",
    "Test Result": "6.2-1",
    "Problem Report": "5.1-3 5.2-3 5.3-3 5.4-4 5.5-4 6.1-3 6.2-4 7-3",
    "SQA Record": "8-1 8-2 8-3",
    "SCM Record": "5.5-1 7-1 7-2 7-3",
    "Conformity Review Record": "8-3",
}


def records():
    """The record forms, in no document: HC2 data at every level."""
    from records_part import records as part
    return part(lambda title, objectives, hint: H(title, "", objectives, hint, levels="ABCD", hc="2222"),
                lambda title, hint, children: Item(title, hint=hint, children=children),
                RECORD_OBJECTIVES, lambda key: key)


def outline():
    from front_matter import front_matter
    titles = ["Plan for Hardware Aspects of Certification", "Hardware Design Plan",
              "Hardware Validation and Verification Plan", "Hardware Configuration Management Plan",
              "Hardware Process Assurance Plan", "Requirements Standards", "Hardware Design Standards",
              "Validation and Verification Standards", "Hardware Requirements Data",
              "Hardware Design Representation Data", "Hardware Test Procedures and Results",
              "Hardware Acceptance Test Criteria", "Hardware Archive Standards",
              "Hardware Accomplishment Summary"]
    # The test and design groups come before the requirements, whose items
    # also carry their design elements and test cases: so the HDRD and the
    # HTPR open with their own introduction and outline.
    return Item("DO-254 Project", children=[
        front_matter(DO254_CODES, titles, "HRD/HDRD", "Hardware Requirements and Design Data"),
        phac(), hdp(), hvvp(), hcmp(), hpap(), rs(), hds(), vvs(), htpr(), hdrd(), hrd(),
        hatc(), hars(), has(), records()])
