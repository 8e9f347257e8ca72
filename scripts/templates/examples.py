"""Example projects grown from the templates, the way an author grows a
dataset in the editor: the front matter filled in, requirement, design and
test items copied from their framework counterparts and written, a few
outline items answered, and the result pruned to the project's level.

fuel_quantity: DO-178B, level B, the software of a fuel quantity indication
system, with a figure, a table and a list.
pump_controller: DO-254, level C, a smaller programmable-logic fuel pump
controller.
brake_temperature: DO-178C, level C, a brake temperature monitor configured
by a parameter data item file.
"""

import re

from engine import Item, prune_to_level, section_has_content, DOCUMENT_ATTRIBUTES, DO178B_CODES, DO254_CODES


def fill(root, path, text):
    root.find(*path).text = text


def grow(template, title, text, *children):
    """A copy of a framework item with the author's title and text."""
    item = template.clone()
    item.title = title
    item.text = text
    item.children = list(children)
    return item


def figure(title, documents, entries, filename, caption):
    hint = "A figure: the graphic file named below, shown with its caption."
    return Item(title, type="Figure", hint=hint, documents=documents, entries=entries, children=[
        Item("Filename", hint="The graphic's file name without extension.", text=filename,
             entries=entries),
        Item("Caption", hint="The figure's title in the document.", text=caption, entries=entries),
    ])


# Each traceable item of the requirement outlines stands in the one document
# it belongs to, as the frameworks put it; this keeps it so for items an
# example takes from elsewhere. The trace-matrix utility pairs items by
# position (a test case covers the requirement above it, a design item
# traces to the requirement before it), so a requirement that were also a
# design and verification section would cover its own test cases and pair
# with itself.
OWN_DOCUMENT = {
    "TBD_High-Level_Requirement": "SRD",
    "TBD_Derived_Requirement": "SRD",
    "TBD_Hardware_Requirement": "SRD",
    "TBD_Low-Level_Requirement": "DD",
    "TBD_Derived_Low-Level_Requirement": "DD",
    "TBD_Design_Element": "DD",
    "TBD_Test_Case": "SVCP",
}


def place_in_own_documents(root):
    for item in root.walk():
        if item.type in OWN_DOCUMENT:
            item.documents = {DOCUMENT_ATTRIBUTES.index(OWN_DOCUMENT[item.type])}
    # A heading left with nothing below it in a document (derived
    # requirements have no design items) leaves that document.
    changed = True
    while changed:
        changed = False
        for item in root.walk():
            for doc in sorted(item.documents):
                if item is not root and item.type != "Figure" and not section_has_content(item, doc):
                    item.documents.discard(doc)
                    changed = True


# What each document is for, as its introduction says it: (purpose, relation
# to the other documents). DO-254 documents under their own codes.
DOCUMENT_PURPOSES = {
    "PSAC": ("proposes to the certification authority the means of compliance for the software and "
             "records what was agreed", "The other plans implement it; the SAS reports against it."),
    "SDP": ("defines the requirements, design, coding and integration processes and their environment",
            "It implements the PSAC and names the standards the SRD, SDD and code follow."),
    "SVP": ("defines the reviews, analyses and tests, their independence and transition criteria",
            "It implements the PSAC; the SVCP holds its cases and procedures and their results."),
    "SCMP": ("defines how the life cycle data is identified, baselined, changed, archived and released",
             "It implements the PSAC; the SCI and the SCM records are its outputs."),
    "SQAP": ("defines how quality assurance confirms that the processes follow the plans and standards",
             "It implements the PSAC; the SQA and conformity review records are its outputs."),
    "SRS": ("gives the rules the high-level requirements are written to", "The SDP names it; the SRD follows it."),
    "SDS": ("gives the rules the architecture and low-level requirements are written to",
            "The SDP names it; the SDD follows it."),
    "SCS": ("gives the rules the source code is written to", "The SDP names it; the source code follows it."),
    "SRD": ("states the high-level and derived requirements of the software",
            "It follows from the system requirements allocated to the software; the SDD implements it "
            "and the SVCP verifies it."),
    "SDD": ("describes the software architecture and states the low-level requirements",
            "It implements the SRD; the source code implements it and the SVCP verifies it."),
    "SVCP": ("holds the review procedures, test cases and test procedures, and the verification results "
             "and trace data", "It implements the SVP and verifies the SRD, the SDD and the code."),
    "SECI": ("identifies the life cycle environment: the tools, their versions and the test environment",
             "The SCMP controls it; the SCI refers to it."),
    "SCI": ("identifies the software product and its life cycle data for this release",
            "The SCMP controls it; the SAS refers to it."),
    "SAS": ("summarises how the software meets the PSAC and states its status at this release",
            "It reports against the PSAC and refers to the SCI for the configuration."),
    "PHAC": ("proposes to the certification authority the means of compliance for the device and records "
             "what was agreed", "The other plans implement it; the HAS reports against it."),
    "HDP": ("defines the requirements capture, design, implementation and production transition processes",
            "It implements the PHAC and names the standards the HRD and HDRD follow."),
    "HVVP": ("defines the validation of derived requirements and the verification of the device",
             "It implements the PHAC; the HTPR holds its procedures and results."),
    "HCMP": ("defines how the hardware life cycle data is identified, baselined, changed and archived",
             "It implements the PHAC; the SCM records are its outputs."),
    "HPAP": ("defines how process assurance confirms that the processes follow the plans",
             "It implements the PHAC; the process assurance and conformity records are its outputs."),
    "RS": ("gives the rules the hardware requirements are written to", "The HDP names it; the HRD follows it."),
    "HDS": ("gives the rules the design is written to", "The HDP names it; the HDRD follows it."),
    "VVS": ("gives the rules the validation and verification are done to",
            "The HVVP names it; the HTPR follows it."),
    "HRD": ("states the hardware requirements and derived requirements of the device",
            "It follows from the system requirements allocated to the device; the HDRD implements it and "
            "the HTPR verifies it."),
    "HDRD": ("describes the design of the device and its design elements",
             "It implements the HRD; the HTPR verifies it."),
    "HTPR": ("holds the test procedures and their results", "It implements the HVVP and verifies the HRD "
             "and the HDRD."),
    "HATC": ("states the criteria each production device is accepted by", "It follows from the HRD."),
    "HARS": ("gives the rules the hardware data is archived by", "The HCMP names it."),
    "HAS": ("summarises how the device meets the PHAC and states its status at this release",
            "It reports against the PHAC."),
}


LABEL_LINE = re.compile(r"^[ \t]*\[([A-Za-z0-9_.-]+)\]", re.M)
TRACE_BLOCK = re.compile(r"<trace>(.*?)</trace>", re.S)
REQUIREMENT_TYPES = {"TBD_High-Level_Requirement", "TBD_Derived_Requirement", "TBD_Hardware_Requirement"}
LOW_TYPES = {"TBD_Low-Level_Requirement", "TBD_Derived_Low-Level_Requirement", "TBD_Design_Element"}


def trace_of(root):
    """{label: (item type, names its trace blocks list)} of the requirement
    and design items, and {test case identifier: labels it verifies}: the
    trace as the labels and trace blocks give it."""
    items, tests = {}, {}
    for item in root.walk():
        names = [name.strip("[]") for block in TRACE_BLOCK.findall(item.text)
                 for name in re.split(r"[,;\s]+", block) if name.strip("[]")]
        if item.type in REQUIREMENT_TYPES | LOW_TYPES:
            for label in LABEL_LINE.findall(TRACE_BLOCK.sub("", item.text)):
                items[label] = (item.type, names)
        elif item.type == "TBD_Test_Case":
            tests[item.title.split()[0]] = names
    return items, tests


def trace_data(root, kinds):
    """The four trace data texts (system to high-level requirement, high- to
    low-level, low-level to source, requirement to test case), each one
    "from: to" entry per line, computed from the labels of the example so
    that they agree with its trace blocks. `kinds` names the requirements
    and the design items in the document's words."""
    items, tests = trace_of(root)
    high = [label for label, (kind, _) in items.items() if kind in REQUIREMENT_TYPES]
    low = [label for label, (kind, _) in items.items() if kind in LOW_TYPES]
    system, derived = {}, []
    for label in high:
        outside = [name for name in items[label][1] if name not in items]
        if items[label][0] == "TBD_Derived_Requirement":
            derived.append("%s (%s)" % (label, ", ".join(outside)))
        for name in outside:
            system.setdefault(name, []).append(label)
    lines = ["%s: %s" % (name, ", ".join(labels)) for name, labels in system.items()
             if items[labels[0]][0] != "TBD_Derived_Requirement"]
    if derived:
        lines.append("Derived, from design decisions: " + ", ".join(derived))
    downward = {label: [l for l in low if label in items[l][1]] for label in high}
    derived_low = [l for l in low if not any(name in high for name in items[l][1])]
    high_low = ["%s: %s" % (label, ", ".join(lows) or "none") for label, lows in downward.items()]
    if derived_low:
        high_low.append("Derived %s: %s" % (kinds[1], ", ".join(derived_low)))
    sources = ["%s: %s" % (label, ", ".join(n for n in items[label][1] if n not in items and "." in n))
               for label in low]
    verified = {label: [t for t, names in tests.items() if label in names] for label in high + low}
    cases = ["%s: %s" % (label, ", ".join(ts) or "none") for label, ts in verified.items()]
    return ("\n".join(lines), "\n".join(high_low), "\n".join(sources), "\n".join(cases))


def fill_introductions(root, codes, covered):
    """Each document's introduction: what it is for, what it covers (the
    same sentence in every document) and how it stands among the others."""
    for item in root.children:
        documents = sorted(item.documents) or sorted(
            {d for c in item.children for d in c.documents})
        intro = [c for c in item.children if c.title == "Introduction"]
        if not intro or not documents:
            continue
        code = codes[documents[0]]
        purpose, relation = DOCUMENT_PURPOSES[code]
        purpose_item, covered_item, relation_item = intro[0].children
        purpose_item.text = "This %s %s." % (code, purpose)
        covered_item.text = covered
        relation_item.text = relation


def record_fields(fields):
    """A record's text: one "Name: value" line per field."""
    return "\n".join("%s: %s" % pair for pair in fields)


def add_records(root, records):
    """Fills the Records part: `records` is a list of (form type, title,
    fields), each a copy of its group's blank form placed before it. A
    framework without a Records part gets none."""
    part = [c for c in root.children if c.type == "Records"]
    if not part:
        return
    groups = {group.children[0].type: group for group in part[0].children if group.children}
    forms = {kind: group.children[0] for kind, group in groups.items()}
    filled = {kind: [] for kind in groups}
    for kind, title, fields in records:
        filled[kind].append(grow(forms[kind], title, record_fields(fields)))
    # The blank form stays last in its group, for the next record to be copied from.
    for kind, group in groups.items():
        group.children = filled[kind] + [forms[kind]]


def verdicts(cases, verdict="pass"):
    """The per-test verdict line of a result: "TC-001 pass, TC-002 pass"."""
    return ", ".join("%s %s" % (case, verdict) for case in cases)


# The requirement groups hold a requirement, its low-level requirements and
# test cases together, so each group is a section of the SRD, the SDD and the
# SVCP: titled by function, true in all three.
DERIVED_FUNCTIONS = ("Functions that come from design decisions rather than from a system requirement: "
                     "in the SRD their derived requirements, in the SDD their low-level requirements, in "
                     "the SVCP their test cases.")


def fill_front_matter(root, values, identifiers):
    fm = root.find("Project Overall Information")
    for title, text in values.items():
        fm.find(*title.split("/")).text = text
    version = fm.find("Document Version")
    for child in version.children:
        child.text = identifiers(child.title[:-len(" Identifier")])


# ------------------------------------------------------------ fuel quantity

FQ_TABLE = """<DocBook>
<table frame="all"><title>Processing unit inputs and outputs</title>
<tgroup cols="4">
<colspec colname="signal" colwidth="3*">
<colspec colname="kind" colwidth="2*">
<colspec colname="range" colwidth="2*">
<colspec colname="rate" colwidth="1*">
<thead><row><entry>Signal</entry><entry>Interface</entry><entry>Range</entry><entry>Rate</entry></row></thead>
<tbody>
<row><entry>Probe capacitance, 14 probes</entry><entry>analogue, multiplexed</entry><entry>5 pF to 400 pF</entry><entry>50 Hz</entry></row>
<row><entry>Fuel density, 3 tanks</entry><entry>densitometer frequency</entry><entry>0.70 to 0.85 kg/l</entry><entry>10 Hz</entry></row>
<row><entry>Pitch and roll</entry><entry>ARINC 429 input</entry><entry>+/-30 deg</entry><entry>50 Hz</entry></row>
<row><entry>Tank and total mass</entry><entry>ARINC 429 output</entry><entry>0 to 9000 kg</entry><entry>10 Hz</entry></row>
<row><entry>Low fuel warning</entry><entry>discrete output</entry><entry>open or ground</entry><entry>50 Hz</entry></row>
</tbody></tgroup></table>
</DocBook>"""

FQ_COMPONENTS = """The software of each channel is one cyclic executive with a 20 ms frame; the only interrupt is the frame timer.
<DocBook>
<itemizedlist>
<listitem><para><filename>fq_probe.c</filename>: probe sampling and range checks</para></listitem>
<listitem><para><filename>fq_mass.c</filename> and <filename>fq_tables.c</filename>: volume and mass computation</para></listitem>
<listitem><para><filename>fq_attitude.c</filename>: pitch and roll compensation</para></listitem>
<listitem><para><filename>fq_monitor.c</filename>: low fuel and cross-channel monitors</para></listitem>
<listitem><para><filename>fq_a429.c</filename>: ARINC 429 input and output</para></listitem>
</itemizedlist>
</DocBook>
The figure shows the two channels and their interfaces."""

FQ_SCHEDULE = """The milestones agreed with the certification authority are:
<DocBook>
<informaltable frame="all">
<tgroup cols="2">
<colspec colwidth="3*">
<colspec colwidth="1*">
<thead><row><entry>Milestone</entry><entry>Planned</entry></row></thead>
<tbody>
<row><entry>Plans submitted (first stage of involvement)</entry><entry>2026-03</entry></row>
<row><entry>Requirements and design review (second stage)</entry><entry>2026-07</entry></row>
<row><entry>Verification review (third stage)</entry><entry>2026-10</entry></row>
<row><entry>Final submission of the SAS</entry><entry>2026-12</entry></row>
</tbody></tgroup></informaltable>
</DocBook>"""


def fuel_records(rig_cases, bench_cases):
    """What the fuel quantity documents claim as done, as records; level B
    asks for independence in the reviews of requirements, design and code."""
    sr = " ".join("[SR%d]" % n for n in range(1, 14))
    sl = " ".join("[SL%d]" % n for n in range(1, 14))
    return [
        ("Review_Record", "RR-001 SRD Review", [
            ("Reviewed", sr + " SRD issue B"),
            ("Objectives", "A-3.1 A-3.2 A-3.3 A-3.4 A-3.6 A-3.7"),
            ("Author", "R. Haddad"), ("Reviewer", "E. Lindqvist"), ("Date", "2026-09-14"),
            ("Findings", "SR1 and SR2 stated no accuracy; TC-007, TC-008 and TC-012 tested behaviour no "
                         "requirement stated; no behaviour beyond +/-10 degrees."),
            ("Closure", "Accuracies added to SR1 and SR2; SR8 to SR11 and SR13 added and SR6 amended; "
                        "re-reviewed 2026-09-21, and SR12 on 2026-10-26 (PR-017)."),
            ("Independent", "yes")]),
        ("Review_Record", "RR-002 SDD Review", [
            ("Reviewed", sl + " SDD issue B"),
            ("Objectives", "A-4.1 A-4.2 A-4.3 A-4.4 A-4.6 A-4.7 A-4.8 A-4.9 A-4.10 A-4.11 A-4.13"),
            ("Author", "R. Haddad"), ("Reviewer", "E. Lindqvist"), ("Date", "2026-09-28"),
            ("Findings", "The 10 s density averaging of SL2 was a derived low-level requirement not "
                         "identified; SL5 omitted the 30 s and the discrete of SR5. No partitioning is "
                         "used."),
            ("Closure", "SL9 identified as derived and reported to the safety assessment; SL5 "
                        "completed; re-reviewed 2026-10-02, and SL13 on 2026-10-26."),
            ("Independent", "yes")]),
        ("Review_Record", "RR-003 Code Review", [
            ("Reviewed", "fq_main.c 2.1.0, fq_probe.c 2.0.3, fq_mass.c 2.1.0, fq_tables.c 1.4.0, "
                         "fq_attitude.c 2.0.0, fq_monitor.c 2.1.0, fq_a429.c 2.0.2 against " + sl),
            ("Objectives", "A-5.1 A-5.2 A-5.3 A-5.5 A-5.6"),
            ("Author", "K. Osei"), ("Reviewer", "E. Lindqvist"), ("Date", "2026-10-28"),
            ("Findings", "None open."), ("Closure", "No action."), ("Independent", "yes")]),
        ("Review_Record", "RR-004 Test Procedures and Results", [
            ("Reviewed", "TP-01, TP-02, TR-003, TR-004 and their logs"),
            ("Objectives", "A-5.7 A-6.1 A-6.2 A-6.3 A-6.4 A-6.5 A-7.1 A-7.2 A-7.3 A-7.4"),
            ("Author", "K. Osei"), ("Reviewer", "E. Lindqvist"), ("Date", "2026-11-06"),
            ("Findings", "None open."), ("Closure", "No action."), ("Independent", "yes")]),
        ("Test_Result", "TR-001 TP-01 on 2.1.0", [
            ("Test case", " ".join(rig_cases)), ("Configuration", "FQIS-200 software 2.1.0, tank rig TR-3"),
            ("Verdict", "pass"), ("Log", "FQ-LOG-TP01-04"), ("Date", "2026-10-12"), ("Tester", "K. Osei")]),
        ("Test_Result", "TR-002 TP-02 on 2.1.0", [
            ("Test case", "TC-003"), ("Configuration", "FQIS-200 software 2.1.0, bench FQ-BENCH-2"),
            ("Verdict", "fail"), ("Log", "FQ-LOG-TP02-06: a mass of zero in the total label for 180 ms "
                                         "after power-up; PR-017"),
            ("Date", "2026-10-19"), ("Tester", "K. Osei")]),
        ("Test_Result", "TR-003 TP-01 on 2.1.1", [
            ("Test case", " ".join(rig_cases)),
            ("Configuration", "FQIS-200 software 2.1.1 (SCI FQ200-SCI-001 issue B), tank rig TR-3"),
            ("Verdict", "pass"), ("Log", "FQ-LOG-TP01-05"), ("Date", "2026-11-02"), ("Tester", "K. Osei")]),
        ("Test_Result", "TR-004 TP-02 on 2.1.1", [
            ("Test case", " ".join(bench_cases)),
            ("Configuration", "FQIS-200 software 2.1.1 (SCI FQ200-SCI-001 issue B), bench FQ-BENCH-2"),
            ("Verdict", "pass"), ("Log", "FQ-LOG-TP02-09"), ("Date", "2026-11-04"), ("Tester", "K. Osei")]),
        ("Problem_Report", "PR-017 Zero Mass at Power-Up", [
            ("Status", "closed"), ("Affects", "A-6.1 A-7.2 [SR3] TC-003"),
            ("Found by", "TR-002: for up to 200 ms after power-up the total mass label carried a mass of "
                         "zero with normal status, which the display would show"),
            ("Date", "2026-10-19"),
            ("Closure", "Requirement SR12 and low-level requirement SL13 added (RR-001, RR-002); "
                        "fq_a429.c 2.0.2 sends no computed data until the first mass frame; software "
                        "2.1.1. TP-01 and TP-02 re-run on 2.1.1 with TC-015 and TC-113 added: all "
                        "passed (TR-003, TR-004), reviewed in RR-004.")]),
        ("SCM_Record", "CM-001 Baseline 2.1.1", [
            ("Objectives", "A-8.1 A-8.3"),
            ("Activity", "Baseline FQ-BL-2.1.1: SRD, SDD, SVCP issue B, the source files of the SCI and "
                         "the executable of software 2.1.1; PR-017 closed in it"),
            ("Date", "2026-10-30"), ("Author", "K. Osei"), ("Auditor", "-"), ("Findings", "None."),
            ("Independent", "no"), ("Closure", "Baseline frozen.")]),
    ]


def fuel_quantity(root):
    root.title = "Fuel Quantity Indication Software"
    fill_front_matter(root, {
        "Company Name": "Example Aero Instruments Ltd.",
        "Project Name": "FQIS-200",
        "Author": "Fuel Systems Software Team",
        "Document Version": "Issue B, document FQ200-",
        "Publication Date": "30 November 2026",
        "Copyright/Years": "2025-2026",
        "Copyright/Holder": "Example Aero Instruments Ltd.",
        "Legal Notice": "This document contains proprietary information of Example Aero Instruments Ltd.\n"
                        "It may be copied or disclosed only with written permission.",
        "Figure/Filename": "fqis-logo",
    }, lambda code: code.replace("/", "-") + "-001")

    psac = ["Plan for Software Aspects of Certification"]
    fill(root, psac + ["System Overview"],
         "The FQIS-200 measures the fuel in the two wing tanks and the centre tank of a twin-engine "
         "regional aircraft and shows it on the cockpit displays.\n"
         "Each tank carries capacitance probes and a densitometer. A dual-channel processing unit "
         "computes the fuel mass and sends it to the display system over ARINC 429.")
    fill(root, psac + ["Software Overview"],
         "The same software runs in both channels of the processing unit. It samples the probes, "
         "compensates for density and aircraft attitude and transmits the mass of each tank and the "
         "total.\n"
         "A cross-channel comparison and a low fuel monitor protect against misleading and late "
         "indication.")
    fill(root, psac + ["Certification Considerations", "Certification Basis"],
         "Type certification of the aircraft under the airworthiness requirements for transport "
         "category aircraft. DO-178B is proposed as the means of compliance for the software.")
    fill(root, psac + ["Certification Considerations", "Software Level and Its Justification"],
         "The system safety assessment classifies misleading fuel quantity indication on all tanks "
         "as hazardous. The software is therefore developed to <emphasis>level B</emphasis>; no "
         "partitioning is claimed.")
    fill(root, psac + ["Schedule"], FQ_SCHEDULE)
    additional = psac + ["Additional Considerations"]
    fill(root, additional + ["Tool Qualification"],
         "No tool is qualified. The compiler output is verified by testing on the target, and the "
         "results of the coverage tool are reviewed by hand.")
    for title in ["Alternative Methods of Compliance", "Option-Selectable Software",
                  "User-Modifiable Software", "Multiple-Version Dissimilar Software",
                  "Product Service History"]:
        fill(root, additional + [title], "Not applicable.")
    fill(root, additional + ["Field-Loadable Software"],
         "The software is loaded in the shop through the maintenance connector; a CRC-32 over the "
         "image is checked before the channel starts.")

    srd = root.find("Software Requirements Data")
    fill(root, ["Software Requirements Data", "Allocation of System Requirements to Software"],
         "The system requirements FQ-SYS-010 to FQ-SYS-030 are allocated to the software. "
         "FQ-SYS-010 and FQ-SYS-030 are safety-related: they protect against misleading quantity "
         "and late low fuel warning.")
    fill(root, ["Software Requirements Data", "Timing Requirements and Constraints"],
         "The software runs in a 20 ms frame; the processing time requirement SR7 bounds the time "
         "one cycle may take.")

    hlr_group = srd.find("High-Level Requirements")
    hlr_group.title = "Software Functions"
    hlr_group.text = ("One section per function: in the SRD its high-level requirements, in the SDD its "
                      "low-level requirements, in the SVCP its test cases. Masses are in kilograms; an "
                      "accuracy is stated as a percentage of the tank's full mass (left and right wing "
                      "tank 2600 kg, centre tank 3800 kg). A time stated without a tolerance is met to "
                      "within one 20 ms frame.")
    hlr = hlr_group.children[0]
    hl_test, llr = hlr.children
    ll_test = llr.children[0]

    def req_test(title, labels, text):
        return grow(hl_test, title, text + "\n<trace>%s</trace>" % labels)

    def low(title, text, trace, *tests):
        return grow(llr, title, text + "\n<trace>%s</trace>" % trace, *tests)

    def low_test(title, labels, text):
        return grow(ll_test, title, text + "\n<trace>%s</trace>" % labels)

    def requirement(title, text, trace, *children):
        return grow(hlr, title, text + "\n<trace>%s</trace>" % trace, *children)

    # One requirement per item: a test case or design item below a
    # requirement item covers every label of that item. Each requirement has
    # a normal-range test over its whole range and a robustness test; each
    # low-level requirement traces to the requirement it implements.
    hlr_group.children = [
        requirement(
            "Tank Mass Computation",
            "[SR1] The software shall compute the fuel mass in each tank from the probe capacitances and "
            "the fuel density with an error of at most 1 percent of the tank's full mass at level "
            "attitude.",
            "FQ-SYS-010",
            req_test("TC-001 Accuracy at Level Attitude", "[SR1]",
                     "Normal range: on the tank rig at level attitude, fill each tank from empty to full in "
                     "ten steps, with fuel of density 0.70, 0.78 and 0.85 kg/l. Expected: at every step, "
                     "empty and full included, the indicated mass differs from the weighed mass by at most "
                     "1 percent of the tank's full mass."),
            low("Probe Sampling",
                "[SL1] The probe driver shall sample every probe once per frame and mark a sample "
                "outside 5 pF to 400 pF invalid.",
                "[SR1], [SR8], fq_probe.c",
                low_test("TC-101 Probe Range Rejection", "[SL1]",
                         "Inject 4.9 pF, 5.0 pF, 200 pF, 400 pF and 400.1 pF on one probe input, and 0 pF "
                         "and a short. Expected: 5.0, 200 and 400 pF are accepted, every other value is "
                         "marked invalid.")),
            low("Volume and Mass Computation",
                "[SL2] The mass computation shall convert the valid probe heights to a volume with the "
                "tank table and multiply it by the filtered density of SL9.",
                "[SR1], [SR8], fq_mass.c, fq_tables.c",
                low_test("TC-102 Table Interpolation", "[SL2]",
                         "Drive the computation with heights at, between and beyond the first and last "
                         "table points. Expected: volumes within 0.1 litre of the reference values, "
                         "heights beyond the table limited to its end points."))),
        requirement(
            "Invalid Probes",
            "[SR8] The software shall compute a tank's mass from the valid probe samples only.",
            "FQ-SYS-010",
            req_test("TC-007 Invalid Probe Inputs", "[SR8]",
                     "Robustness: on the tank rig with each tank half full, open one probe of each tank, "
                     "then short another. Expected: the indicated mass equals the mass computed offline "
                     "from the remaining probes' readings within 0.1 percent of the tank's full mass, "
                     "and no longer changes with the faulted probe's input.")),
        requirement(
            "Invalid Density",
            "[SR9] The software shall use the last valid fuel density while the densitometer reads "
            "outside 0.70 to 0.85 kg/l or gives no signal.",
            "FQ-SYS-010",
            req_test("TC-013 Invalid Density Input", "[SR9]",
                     "Robustness: with fuel of 0.78 kg/l, drive the densitometer to 0.65 and 0.90 kg/l and "
                     "to no signal for 60 s each. Expected: the indicated mass stays that computed with "
                     "0.78 kg/l, within 0.1 percent of the tank's full mass, throughout."),
            low("Density Hold",
                "[SL10] The density filter shall keep its last output while the density sample is "
                "outside 0.70 to 0.85 kg/l or absent, and drop such samples from its average.",
                "[SR9], fq_mass.c",
                low_test("TC-110 Density Hold", "[SL10]",
                         "Feed 0.78 kg/l for 20 s, then 0.65 kg/l, 0.90 kg/l and no signal for 5 s each, "
                         "then 0.80 kg/l. Expected: the output stays 0.78 kg/l while the samples are "
                         "invalid, then follows the valid samples."))),
        requirement(
            "Attitude Compensation",
            "[SR2] The software shall compensate the computed mass for aircraft pitch and roll within "
            "+/-10 degrees, with an error of at most 1.5 percent of the tank's full mass.",
            "FQ-SYS-011",
            req_test("TC-002 Attitude Compensation", "[SR2]",
                     "Normal range: repeat TC-001 at pitch -10, -5, 0, +5 and +10 degrees, each with roll "
                     "-10, 0 and +10 degrees. Expected: at every step and attitude the indicated mass "
                     "differs from the weighed mass by at most 1.5 percent of the tank's full mass."),
            low("Attitude Table Lookup",
                "[SL3] The attitude compensation shall correct each probe height with the correction "
                "table entry of the current pitch and roll, each limited to -10 to +10 degrees.",
                "[SR2], [SR10], fq_attitude.c",
                low_test("TC-103 Attitude Table Bounds", "[SL3]",
                         "Apply pitch and roll at, inside and beyond the table limits. Expected: values "
                         "inside use their table entries, values beyond use the entry at the limit."))),
        requirement(
            "Attitude beyond the Compensated Range",
            "[SR10] The software shall compensate a pitch or roll beyond +/-10 degrees, up to the "
            "+/-30 degrees the attitude input can carry, as +/-10 degrees.",
            "FQ-SYS-011",
            req_test("TC-008 Attitude beyond the Limits", "[SR10]",
                     "Robustness: with each tank half full, apply pitch and roll of +/-11, +/-20 and +/-30 "
                     "degrees. Expected: the masses equal those at +/-10 degrees within 0.1 percent of "
                     "the tank's full mass.")),
        requirement(
            "Attitude Input Lost",
            "[SR11] The software shall compute the masses for level attitude while the attitude input "
            "has been invalid or absent for 200 ms or more.",
            "FQ-SYS-011",
            req_test("TC-014 Attitude Input Lost", "[SR11]",
                     "Robustness: at pitch +5 degrees, stop the attitude input for 150 ms, then for 1 s, "
                     "then send it with invalid status. Expected: after 150 ms nothing changes; from "
                     "200 ms on the masses are those of level attitude, in both cases."),
            low("Attitude Default",
                "[SL12] The attitude compensation shall use pitch and roll of zero once no valid "
                "attitude word has been received for 10 consecutive frames.",
                "[SR11], fq_attitude.c",
                low_test("TC-112 Attitude Timeout", "[SL12]",
                         "Stop the attitude words for 9, 10 and 11 frames. Expected: zero attitude from "
                         "the tenth frame on only."))),
        requirement(
            "Compensation Status",
            "[SR13] The software shall flag every mass label not compensated while it uses a limited "
            "attitude (SR10) or the level attitude of SR11.",
            "FQ-SYS-011",
            req_test("TC-016 Not-Compensated Flag", "[SR13]",
                     "Normal range and robustness: apply pitch +5, then +20 degrees, then stop the "
                     "attitude input for 1 s, then restore +5 degrees. Expected: the flag is clear, set, "
                     "set and clear again, each within one frame of the change (of the 200 ms when the "
                     "input stops)."),
            low("Compensation Status Bit",
                "[SL11] The output formatter shall set the not-compensated bit of every mass label while "
                "the attitude compensation uses a limited or a default attitude.",
                "[SR13], fq_a429.c",
                low_test("TC-111 Not-Compensated Bit", "[SL11]",
                         "Mark the attitude used as measured, limited and default in turn. Expected: the "
                         "bit is clear, set and set."))),
        requirement(
            "Indication Output",
            "[SR3] The software shall transmit the mass of each tank and the total mass on the ARINC 429 "
            "output every 100 ms (+/-5 ms).",
            "FQ-SYS-020",
            req_test("TC-003 Output Rate", "[SR3]",
                     "Normal range: record the ARINC 429 output for 60 s from power-up with masses from 0 "
                     "to 9000 kg. Expected: every label appears every 100 ms (+/-5 ms)."),
            req_test("TC-009 Output Rate under Load", "[SR3]",
                     "Robustness: repeat TC-003 with every probe faulted and the input buses silent or "
                     "flooded. Expected: every label appears every 100 ms (+/-5 ms)."),
            low("Label Formatting",
                "[SL4] The output formatter shall encode each mass from 0 to 9000 kg with a resolution of "
                "1 kg and send any other value as failure warning.",
                "[SR3], fq_a429.c",
                low_test("TC-104 Label Encoding", "[SL4]",
                         "Feed masses of 0, 1, 4500, 8999 and 9000 kg, and 9001 kg and a negative mass. "
                         "Expected: the words of the interface control document FQ200-ICD-001 issue B; "
                         "the two last are sent as failure warning."))),
        requirement(
            "Output before the First Computation",
            "[SR12] The software shall send every mass label with the status no computed data from "
            "power-up until its first mass has been computed.",
            "FQ-SYS-020",
            req_test("TC-015 Power-Up Output", "[SR12]",
                     "Normal range and robustness: power the unit 20 times with the analyser recording, "
                     "with all probes valid and with every probe faulted. Expected: each label carries no "
                     "computed data until the first computed mass (or failure warning), never a mass "
                     "value of zero."),
            low("Power-Up Status",
                "[SL13] The output formatter shall set the sign/status matrix of each mass label to no "
                "computed data until the mass task has completed its first frame.",
                "[SR12], fq_a429.c",
                low_test("TC-113 Status before First Frame", "[SL13]",
                         "Start the formatter before the mass task, then complete one mass frame. "
                         "Expected: no computed data before, normal operation after."))),
        requirement(
            "Failed Tank Indication",
            "[SR4] The software shall report a tank mass as failed when fewer than half of that tank's "
            "probes give valid samples.",
            "FQ-SYS-021",
            req_test("TC-004 Failed Tank Indication", "[SR4]",
                     "Normal range and robustness: disconnect the probes of the left tank one by one and "
                     "reconnect them, then disconnect all probes of every tank. Expected: failure warning "
                     "exactly while more than half of a tank's probes are disconnected, for each tank on "
                     "its own."),
            low("Tank Validity",
                "[SL6] The output formatter shall set the sign/status matrix of a tank's label to "
                "failure warning when fewer than half of the tank's probe samples of the frame are "
                "valid.",
                "[SR4], fq_a429.c",
                low_test("TC-106 Status Matrix", "[SL6]",
                         "Mark 0, 2, 3, 4 and 6 of the 6 probe samples of a wing tank valid. Expected: "
                         "the status matrix shows failure warning for 0 and 2 only."))),
        requirement(
            "Low Fuel Warning",
            "[SR5] The software shall set the low fuel discrete once the valid mass in either wing tank "
            "has stayed below 450 kg for 30 s.",
            "FQ-SYS-030",
            req_test("TC-005 Low Fuel Threshold", "[SR5]",
                     "Normal range: hold the left, then the right tank at 449, 450 and 451 kg for 29, 30 "
                     "and 31 s. Expected: the discrete is set only below 450 kg held for 30 s or more, "
                     "within one frame of the 30 s."),
            req_test("TC-010 Low Fuel with Noisy Mass", "[SR5]",
                     "Robustness: hold a wing tank at 440 kg, once with the tank's mass failed for 10 s "
                     "and once with the mass jumping above 450 kg for one frame. Expected: the discrete "
                     "is set after 30 s of valid mass below 450 kg; the failed period and the one-frame "
                     "jump each restart the count."),
            low("Low Fuel Timer",
                "[SL5] The low fuel monitor shall count the consecutive frames in which a wing tank's "
                "mass is valid and below 450 kg, restart the count at any other frame, and set the low "
                "fuel discrete while a count is 1500 (30 s) or more.",
                "[SR5], fq_monitor.c",
                low_test("TC-105 Timer Restart", "[SL5]",
                         "Alternate the mass around 450 kg every 10 s, then hold it below for 1499, 1500 "
                         "and 1501 frames. Expected: the discrete is set from frame 1500 on only."))),
        requirement(
            "Processing Time",
            "[SR7] The software shall complete one processing cycle within 15 ms of the 20 ms frame.",
            "FQ-SYS-040",
            req_test("TC-011 Worst-Case Cycle Time", "[SR7]",
                     "Normal range and robustness: measure the cycle time on the target over one hour of "
                     "TC-001 to TC-010, including every probe faulted and both buses flooded. Expected: "
                     "no cycle longer than 15 ms."),
            low("Cyclic Executive",
                "[SL7] The cyclic executive shall start the probe, mass, monitor and output tasks once "
                "per 20 ms frame, in that order, from the frame timer interrupt.",
                "[SR7], fq_main.c",
                low_test("TC-107 Task Order and Frame Overrun", "[SL7]",
                         "Trace the task starts for 1000 frames, then stretch one task past the frame. "
                         "Expected: the tasks run once per frame in order; the overrun is counted and the "
                         "next frame starts on time."))),
    ]

    derived_group = srd.find("Derived Requirements")
    derived_group.title = "Derived Functions"
    derived_group.text = DERIVED_FUNCTIONS
    derived = derived_group.children[0]
    derived_test, derived_low = derived.children
    derived_group.children = [
        grow(derived, "Cross-Channel Comparison",
             "[SR6] The software shall declare a channel miscompare when for 2 s the total masses of the "
             "two channels differ by more than 3 percent or the other channel's total mass is not "
             "received.\n"
             "This requirement comes from the dual-channel architecture. It was given to the system "
             "safety assessment (FQ200-SSA-001 issue C), which accepted it with no new failure "
             "condition.\n"
             "<trace>ARCH-DUAL-CHANNEL</trace>",
             grow(derived_test, "TC-006 Miscompare Detection",
                  "Normal range: offset one channel's probe inputs so that the totals differ by 2.9 and "
                  "3.1 percent for 1.9 and 2.1 s. Expected: a miscompare only for 3.1 percent held 2 s or "
                  "more.\n"
                  "<trace>[SR6]</trace>"),
             grow(derived_test, "TC-012 Other Channel Silent",
                  "Robustness: stop the other channel's cross-channel data for 1.9 s, then for 2.1 s. "
                  "Expected: a miscompare in the second case only, within one frame of the 2 s.\n"
                  "<trace>[SR6]</trace>"),
             grow(derived_low, "Cross-Channel Monitor",
                  "[SL8] The cross-channel monitor shall declare a miscompare after 100 consecutive "
                  "frames in which the two channels' total masses differ by more than 3 percent or the "
                  "other channel's total mass was not received.\n<trace>[SR6], fq_monitor.c</trace>",
                  grow(derived_low.children[0], "TC-108 Miscompare Counter",
                       "Feed differences of 2.9 and 3.1 percent and missing data for 99, 100 and 101 "
                       "frames. Expected: a miscompare from frame 100 on for 3.1 percent and missing "
                       "data only.\n<trace>[SL8]</trace>"))),
    ]

    sdd = ["Software Design Description"]
    architecture = root.find(*sdd, "Software Architecture")
    architecture.text = FQ_COMPONENTS
    architecture.children = [figure("Channel Architecture", architecture.documents,
                                    architecture.entries, "fuel-system",
                                    "The two processing channels and their interfaces")]
    fill(root, sdd + ["Input and Output Description"],
         "The processing unit exchanges the following signals with the aircraft. The pitch and roll "
         "input carries up to +/-30 degrees; SR2, SR10 and SR11 state what the software does within "
         "and beyond the compensated +/-10 degrees.\n" + FQ_TABLE)
    derived_low_group = root.find(*sdd, "Derived Low-Level Requirements")
    template = derived_low_group.children[0]
    derived_low_group.text = ("The design adds one low-level requirement that no high-level "
                              "requirement asks for; it was reported to the system safety assessment.")
    derived_low_group.children = [
        grow(template, "Density Filter",
             "[SL9] The density filter shall output the average of the valid density samples of the "
             "last 10 s.\n"
             "Derived: the densitometer output is noisy in turbulence. It was reported to the system "
             "safety assessment (FQ200-SSA-001 issue C), which found that it delays a density change by "
             "at most 10 s and adds no failure condition.\n"
             "<trace>fq_mass.c</trace>",
             grow(template.children[0], "TC-109 Density Averaging",
                  "Feed 0.70 kg/l for 20 s, then a step to 0.80 kg/l. Expected: the output rises "
                  "linearly and reaches 0.80 kg/l (+/-0.001) 10 s after the step.\n"
                  "<trace>[SL9]</trace>")),
    ]
    fill(root, sdd + ["Resource Limitations"],
         "The worst-case execution time of one cycle, measured on the target, is 9.8 ms of the "
         "20 ms frame. Program memory use is 61 percent and data memory 43 percent.")

    svcp = root.find("Software Verification Cases and Procedures")
    procedures = svcp.find("Test Procedures")
    procedure = procedures.find("Test Procedure")
    procedures.children = [
        procedures.find("Test Environment Setup"),
        grow(procedure, "TP-01 Tank Rig Accuracy",
             "Runs TC-001, TC-002, TC-006 to TC-008, TC-012 and TC-013 on the tank rig with the "
             "production processing unit.\n"
             "Each step is recorded with the weighed reference mass."),
        grow(procedure, "TP-02 Interface and Monitoring",
             "Runs TC-003 to TC-005, TC-009 to TC-011, TC-014 to TC-016 and the low-level test cases "
             "TC-101 to TC-113 on the integration bench with the ARINC 429 analyser."),
    ]
    fill(root, ["Software Verification Cases and Procedures", "Review and Analysis Procedures",
                "Review Checklist"],
         "The requirements, design and code reviews answer the checklists FQ-CHK-SRD, FQ-CHK-SDD and "
         "FQ-CHK-CODE issue A: one question per objective of the review, each answered yes, no or not "
         "applicable with the finding's number.")
    fill(root, ["Software Verification Cases and Procedures", "Test Procedures",
                "Test Environment Setup"],
         "The tank rig TR-3 and the integration bench FQ-BENCH-2 are set up from their configuration "
         "records; the ARINC 429 analyser A429-7 is checked against its calibration certificate.")

    rig_cases = ["TC-001", "TC-002", "TC-006", "TC-007", "TC-008", "TC-012", "TC-013"]
    bench_cases = ["TC-003", "TC-004", "TC-005", "TC-009", "TC-010", "TC-011", "TC-014", "TC-015", "TC-016"] + \
        ["TC-1%02d" % n for n in range(1, 14)]
    results = ["Software Verification Results"]
    # The summary carries no objective: the review records named in it do.
    fill(root, results + ["Review and Analysis Results"],
         "Each review is a review record in the project's records, reviewed independently as level B "
         "asks: RR-001 the SRD (SR1 to SR13), RR-002 the SDD (SL1 to SL13), RR-003 the source code of "
         "2.1.1 against the low-level requirements, RR-004 the test procedures and their results on "
         "2.1.1. Their findings are closed, PR-017 with them. Still open: the requirements, design and "
         "code standards are not yet written, so no review has checked conformance to them, and the "
         "structural coverage analysis is not done.")
    fill(root, results + ["Test Results"],
         "Software version 2.1.1 (SCI FQ200-SCI-001 issue B): TP-01 on 2 November 2026, "
         + verdicts(rig_cases) + " (TR-003, log FQ-LOG-TP01-05); TP-02 on 4 November 2026, "
         + verdicts(bench_cases) + " (TR-004, log FQ-LOG-TP02-09). Earlier runs on 2.1.0: TR-001 and "
         "TR-002, in which TC-003 failed (PR-017).")
    fill(root, results + ["Coverage Analysis Results", "Requirements Coverage Results"],
         "Every high-level requirement (SR1 to SR13) and low-level requirement (SL1 to SL13) has a "
         "test case that passed on 2.1.1; the trace data and the trace page of the published set "
         "show no gap.")

    sas = root.find("Software Accomplishment Summary")
    status = sas.find("Software Status")
    status.text = ("No problem report is open at software version 2.1.1. PR-017 was raised by TR-002 and "
                   "closed by the change to 2.1.1; its problem report in the project's records gives the "
                   "change and the re-verification.")
    status.children = []
    summary = sas.find("Verification Results Summary")
    result = summary.children[0]
    summary.children = [
        grow(result, "Result of TP-01",
             "Software version 2.1.1, SCI FQ200-SCI-001 issue B, tank rig TR-3, 2 November 2026: "
             + verdicts(rig_cases) + ". Log FQ-LOG-TP01-05, test result TR-003, reviewed in RR-004. "
             "The run on 2.1.0 (TR-001) passed as well."),
        grow(result, "Result of TP-02",
             "Software version 2.1.1, SCI FQ200-SCI-001 issue B, bench FQ-BENCH-2, 4 November 2026: "
             + verdicts(bench_cases) + ". Log FQ-LOG-TP02-09, test result TR-004, reviewed in RR-004. "
             "On 2.1.0 TC-003 failed (TR-002): the total mass label carried a mass of zero for up to "
             "200 ms after power-up, PR-017, closed by SR12 and fq_a429.c 2.0.2."),
    ]
    fill(root, ["Software Accomplishment Summary", "Compliance Statement"],
         "Compliance is not yet claimed for software version 2.1.1. The requirements, design, source "
         "code, requirements-based tests with their results and the trace are complete and reviewed "
         "with the independence level B asks for (review records RR-001 to RR-004, test results "
         "TR-003 and TR-004). Still open at this issue: the development, "
         "verification, configuration management and quality assurance plans, the standards and the "
         "SECI are outlines still to be written, so conformance to the standards is not reviewed; the "
         "structural coverage analysis (decision, statement, data and control coupling) is not done; "
         "quality assurance has recorded no audit. The objectives that Rurirud-project status does not "
         "show as met at level B are the open items; this statement will claim compliance with the "
         "PSAC and the level B objectives once they are closed.")
    fill(root, ["Software Configuration Index", "Source Code Components"],
         "<DocBook><simplelist type=\"vert\" columns=\"2\">"
         "<member>fq_main.c 2.1.0</member><member>fq_probe.c 2.0.3</member>"
         "<member>fq_mass.c 2.1.0</member><member>fq_tables.c 1.4.0</member>"
         "<member>fq_attitude.c 2.0.0</member><member>fq_monitor.c 2.1.0</member>"
         "<member>fq_a429.c 2.0.2</member></simplelist></DocBook>")
    fill(root, ["Software Configuration Index", "Software Product Identification"],
         "FQIS-200 software, part number FQ200-SW-01, version 2.1.1.")
    fill(root, ["Software Configuration Index", "Executable Object Code"],
         "fq200-2.1.1.hex, CRC-32 0x3E9A0C57, one image for both channels.")
    fill(root, ["Software Configuration Index", "Build Instructions"],
         "In build environment FQ-ENV-4, from baseline FQ-BL-2.1.1: make -f fq200.mk release. The build "
         "writes fq200-2.1.1.hex and its CRC-32, which must equal the value above.")
    fill(root, ["Software Configuration Index", "Environment Configuration Reference"],
         "Built with the XCC 5.2.1 cross compiler and linker of build environment FQ-ENV-4; tested on "
         "tank rig TR-3 and bench FQ-BENCH-2 with the ARINC 429 analyser A429-7. The SECI that will "
         "identify them in full is not yet written.")
    fill_introductions(root, DO178B_CODES,
                       "The FQIS-200 fuel quantity indication software, version 2.1.1, which runs in both "
                       "channels of the processing unit; software level B.")
    add_records(root, fuel_records(rig_cases, bench_cases))
    place_in_own_documents(root)
    prune_to_level(root, "B")
    return root


# ---------------------------------------------------------- pump controller

def pump_records(tests):
    """What the pump controller's documents claim as done, as records."""
    return [
        ("Review_Record", "RR-001 HRD Review and Validation", [
            ("Reviewed", "[SR1] [SR2] [SR3] [SR4] [SR5] HRD issue A"),
            ("Objectives", "6.1-1 6.1-2"),
            ("Author", "L. Moreau"), ("Reviewer", "D. Achterberg"), ("Date", "2026-11-23"),
            ("Findings", "The 4 ms debounce of SL1 was a derived requirement not stated; HT-05 accepted "
                         "that a shorted current sensor never trips SR2's protection (PR-001)."),
            ("Closure", "SR4 and SR5 stated as derived requirements and fed back to the system safety "
                        "assessment; re-reviewed 2026-12-01."),
            ("Independent", "yes")]),
        ("Review_Record", "RR-002 HDRD and Trace Review", [
            ("Reviewed", "[SL1] [SL2] [SL3] [SL4] HDRD issue A, cmd_sync.vhd 1.0, cur_mon.vhd 1.1, "
                         "pump_out.vhd 1.0, the trace matrices"),
            ("Objectives", "6.2-2"),
            ("Author", "L. Moreau"), ("Reviewer", "D. Achterberg"), ("Date", "2026-12-03"),
            ("Findings", "None open."), ("Closure", "No action."), ("Independent", "yes")]),
        ("Test_Result", "TR-001 TP-01 on FPC10-CFG-1.0", [
            ("Test case", "HT-01 HT-02 HT-03 HT-04 HT-05 HT-11 HT-12 HT-14"),
            ("Configuration", "FPC10-CFG-1.0, device file FPC10-BIT-1.0, fixture FPC10-TF-1"),
            ("Verdict", "pass"), ("Log", "FPC10-LOG-TP01-02"), ("Date", "2026-11-18"), ("Tester", "L. Moreau")]),
        ("Test_Result", "TR-002 TP-01 on FPC10-CFG-1.1", [
            ("Test case", " ".join(tests)),
            ("Configuration", "FPC10-CFG-1.1, device file FPC10-BIT-1.1, fixture FPC10-TF-1"),
            ("Verdict", "pass"), ("Log", "FPC10-LOG-TP01-04"), ("Date", "2026-12-11"), ("Tester", "L. Moreau")]),
        ("Problem_Report", "PR-001 Shorted Current Sensor Undetected", [
            ("Status", "closed"), ("Affects", "6.1-2 6.2-4 [SR2] HT-05"),
            ("Found by", "HRD review RR-001: HT-05 expected a shorted sensor never to trip the dry-running "
                         "protection, a latent loss of SR2's function"),
            ("Date", "2026-11-23"),
            ("Closure", "Derived requirement SR5 and design element SL3 added, fed back to the safety "
                        "assessment (FPC10-SSA-001 issue B); cur_mon.vhd 1.1, configuration FPC10-CFG-1.1; "
                        "HT-05 rewritten, HT-06 and HT-13 added, TP-01 re-run and passed (TR-002).")]),
        ("SCM_Record", "CM-001 Baseline FPC10-CFG-1.1", [
            ("Objectives", "5.5-1 7-1 7-3"),
            ("Activity", "Baseline FPC10-CFG-1.1: HRD, HDRD, HTPR issue A, cmd_sync.vhd 1.0, cur_mon.vhd "
                         "1.1, device file FPC10-BIT-1.1; PR-001 closed in it"),
            ("Date", "2026-12-08"), ("Author", "L. Moreau"), ("Auditor", "-"), ("Findings", "None."),
            ("Independent", "no"), ("Closure", "Baseline frozen.")]),
    ]


def pump_controller(root):
    root.title = "Fuel Pump Controller FPGA"
    fill_front_matter(root, {
        "Company Name": "Example Aero Instruments Ltd.",
        "Project Name": "FPC-10",
        "Author": "Electronic Hardware Group",
        "Document Version": "Issue A, FPC10-",
        "Publication Date": "15 December 2026",
        "Copyright/Years": "2026",
        "Copyright/Holder": "Example Aero Instruments Ltd.",
        "Legal Notice": "Proprietary information of Example Aero Instruments Ltd.",
    }, lambda code: code.replace("/", "-") + "-01")

    phac = ["Plan for Hardware Aspects of Certification"]
    fill(root, phac + ["Hardware Overview"],
         "The FPC-10 is a programmable logic device on the fuel pump control board. It switches the "
         "two boost pumps of each wing tank from crew commands and turns a pump off when its motor "
         "current shows a dry-running pump.")
    fill(root, phac + ["Certification Considerations", "Design Assurance Level and Its Justification"],
         "The functional hazard assessment FPC10-FHA-001 issue B gives the failure conditions of the "
         "device. All boost pumps off: each pump also has a hard-wired override switch on the overhead "
         "panel that powers it directly, bypassing the device (system requirement FPC-SYS-05), and the "
         "low pressure caution of each tank alerts the crew within 5 s; below 20000 ft the engines are "
         "also fed by gravity. The loss of all boost pumps at any altitude therefore needs the device "
         "failure and a missed crew action: major. All pumps on, with a dry-running pump not turned "
         "off: the fuel system's ignition prevention analysis FPC10-IPA-001 credits the pumps' "
         "explosion-proof motors and their thermal fuses, which are independent of the device, and "
         "not the device's dry-running protection; the condition is a loss of the protection, major. "
         "Both failure conditions being major, the device is developed to level C.")

    fill(root, phac + ["System Overview"],
         "The fuel system of a regional aircraft has two boost pumps in each wing tank. The pump control "
         "board switches them from the crew's overhead panel switches and reports their state to the "
         "fuel synoptic page; an override switch per pump powers it directly, bypassing the board.")
    fill(root, phac + ["Certification Considerations", "Certification Basis"],
         "Type certification of the aircraft under the airworthiness requirements for transport "
         "category aircraft. DO-254 is proposed as the means of compliance for the device.")
    fill(root, phac + ["Hardware Design Life Cycle"],
         "Requirements capture, conceptual and detailed design, implementation and production "
         "transition, as the HDP describes; validation of derived requirements and verification by "
         "review and by test of the programmed device on the board, as the HVVP describes.")
    fill(root, phac + ["Hardware Design Life Cycle Data"],
         "The HRD, HDRD, HTPR, HATC and HAS of this set, the HDL files and the device programming file "
         "under configuration management, and the project's records.")
    additional = phac + ["Additional Considerations"]
    fill(root, additional + ["Previously Developed Hardware"], "None.")
    fill(root, additional + ["Commercial Off-the-Shelf Components"],
         "The programmable logic device is a commercial part; its use is verified through the tests "
         "of the programmed device, and its errata are assessed in the HDRD.")
    fill(root, additional + ["Product Service Experience"], "Not claimed.")
    fill(root, additional + ["Tool Assessment and Qualification"],
         "The synthesis and place-and-route tools are not qualified: their output is verified by the "
         "tests of the programmed device on the board (TP-01).")
    fill(root, phac + ["Alternative Methods"], "None.")
    fill(root, phac + ["Certification Schedule"],
         "Plans to the certification authority 2026-06; design review 2026-10; verification review and "
         "HAS 2027-01.")
    fill(root, ["Hardware Design Representation Data", "Detailed Design Data", "Design Source Identification"],
         "fpc10_top.vhd 1.1, cmd_sync.vhd 1.0, cur_mon.vhd 1.1 and pump_out.vhd 1.0, synthesised into "
         "the device programming file FPC10-BIT-1.1 (configuration FPC10-CFG-1.1).")

    hrd = root.find("Hardware Requirements Data")
    group = hrd.find("Hardware Requirements")
    group.title = "Device Functions"
    group.text = ("One section per function: in the HRD its requirements, in the HDRD its design "
                  "elements, in the HTPR its test cases.")
    requirement = group.children[0]
    test, element = requirement.children
    element_test = element.children[0]

    def case(template, title, labels, text):
        return grow(template, title, text + "\n<trace>%s</trace>" % labels)

    group.children = [
        grow(requirement, "Pump Command",
             "[SR1] The device shall switch each pump output within 10 ms of a change of its crew "
             "command.\n<trace>FPC-SYS-01</trace>",
             case(test, "HT-01 Command Response", "[SR1]",
                  "Normal range: toggle each command input 100 times, one and all at once, each change "
                  "held 20 ms or more. Expected: every output follows within 10 ms."),
             grow(element, "Command Synchroniser",
                  "[SL1] Each command input passes a two-stage synchroniser and a 4 ms debounce "
                  "counter.\n<trace>[SR1], [SR4], FPC-SYS-01, cmd_sync.vhd</trace>",
                  case(element_test, "HT-11 Debounce", "[SL1]",
                       "Apply pulses of 3.9, 4 and 5 ms. Expected: only the 4 and 5 ms pulses change "
                       "the output.")),
             grow(element, "Output Enable",
                  "[SL4] Each pump output is gated by the configuration done signal and the result of "
                  "the configuration check, so that it stays off until both are true.\n"
                  "<trace>[SR3], pump_out.vhd</trace>",
                  case(element_test, "HT-14 Output Gating", "[SL4]",
                       "With every command on, hold configuration done low, then the check result low, "
                       "then both high. Expected: the outputs are on in the last case only."))),
        grow(requirement, "Dry-Running Protection",
             "[SR2] The device shall turn a pump off when its motor current stays below 20 percent "
             "of nominal for 2 s while the pump is commanded on.\n<trace>FPC-SYS-02</trace>",
             case(test, "HT-02 Dry Running", "[SR2]",
                  "Normal range: hold the simulated current of one pump at 19, 20 and 21 percent of "
                  "nominal for 1.9 and 2.1 s. Expected: only 19 percent held 2 s or more turns the pump "
                  "off, and the other pumps stay on."),
             case(test, "HT-05 Current Sensor Open and Command Changes", "[SR2]",
                  "Robustness: open the current sensor input of one pump, then command the pump off "
                  "and on again 1 s into the low current. Expected: the open sensor turns the pump off "
                  "after 2 s; a pump commanded off and on starts a new 2 s count."),
             grow(element, "Current Monitor",
                  "[SL2] A comparator flag per pump feeds a 2 s timer that clears the pump's "
                  "enable.\n<trace>[SR2], FPC-SYS-02, cur_mon.vhd</trace>",
                  case(element_test, "HT-12 Timer Boundary", "[SL2]",
                       "Hold the flag for 1.99 s and 2.01 s. Expected: only the second clears the "
                       "enable.")),
             grow(element, "Sensor Fault Monitor",
                  "[SL3] A second comparator flag per pump, set above 150 percent of nominal current, "
                  "feeds a 2 s timer that sets the pump's sensor fault output.\n"
                  "<trace>[SR5], cur_mon.vhd</trace>",
                  case(element_test, "HT-13 Sensor Fault Timer", "[SL3]",
                       "Hold the high-current flag for 1.99 s and 2.01 s. Expected: only the second "
                       "sets the sensor fault output."))),
    ]
    derived_group = hrd.find("Derived Requirements")
    derived_group.title = "Derived Functions"
    derived_group.text = ("Functions that come from design decisions rather than from a system "
                          "requirement: in the HRD their derived requirements, in the HTPR their test "
                          "cases. Each was validated by review (RR-001) and fed back to the system safety "
                          "assessment FPC10-SSA-001 issue B, which accepted them with no new failure "
                          "condition.")
    derived = derived_group.children[0]
    derived_group.children = [
        grow(derived, "Power-Up State",
             "[SR3] The device shall hold all pump outputs off until its configuration has been "
             "loaded and checked.\nThis requirement comes from the choice of an SRAM-based device; it "
             "was fed back to the system safety assessment.\n"
             "<trace>DESIGN-DEVICE-CHOICE</trace>",
             case(derived.children[0], "HT-03 Power-Up", "[SR3]",
                  "Power the board 50 times with the commands on, with slow and interrupted supply "
                  "ramps. Expected: no output is active before the configuration done signal.")),
        grow(derived, "Command Glitch Rejection",
             "[SR4] The device shall ignore a change of a command input that lasts less than 4 ms.\n"
             "This requirement comes from the debounce of the command synchroniser: the 4 ms fit within "
             "the 10 ms of SR1. It was fed back to the system safety assessment.\n"
             "<trace>DESIGN-COMMAND-DEBOUNCE</trace>",
             case(derived.children[0], "HT-04 Command Glitches", "[SR4]",
                  "Robustness: apply 1 ms and 3.9 ms glitches and 50 Hz chatter on each command input, "
                  "then a change held 4 ms. Expected: no output changes on a glitch or the chatter; the "
                  "output follows the held change within 10 ms.")),
        grow(derived, "Current Sensor Short",
             "[SR5] The device shall set a pump's sensor fault output when its motor current reads "
             "above 150 percent of nominal for 2 s.\n"
             "This requirement comes from the failure analysis of the current sensor: a shorted sensor "
             "reads full scale and would never trip SR2's protection, a latent loss of it. It was fed "
             "back to the system safety assessment, which made the sensor fault a maintenance message "
             "checked before each flight.\n"
             "<trace>DESIGN-CURRENT-SENSOR</trace>",
             case(derived.children[0], "HT-06 Current Sensor Short", "[SR5]",
                  "Robustness: short the current sensor input of one pump for 1.9 s, then for 2.1 s. "
                  "Expected: the sensor fault output is set in the second case only, 2 s (+/-20 ms) "
                  "after the short.")),
    ]
    fill(root, ["Hardware Design Representation Data", "Detailed Design Data", "Top-Level Drawing"],
         "Top-level drawing FPC10-TLD-001 issue A lists the device, its configuration file and the "
         "board assembly.")
    htpr = ["Hardware Test Procedures and Results"]
    tests = ["HT-01", "HT-02", "HT-03", "HT-04", "HT-05", "HT-06", "HT-11", "HT-12", "HT-13", "HT-14"]
    procedure = root.find(*htpr, "Test Procedures", "Test Procedure")
    root.find(*htpr, "Test Procedures").children = [
        grow(procedure, "TP-01 Board Tests",
             "Runs " + ", ".join(tests) + " on the pump control board FPC10-BRD issue A in the test "
             "fixture FPC10-TF-1, with the simulated pump currents and the logic analyser recording "
             "every command and output.")]
    system, high_low, sources, cases = trace_data(root, ("hardware requirements", "design elements"))
    fill(root, htpr + ["Traceability Data"],
         "The trace is held in the labels and trace blocks of the items; it was reviewed in RR-002.\n"
         "System requirements to hardware requirements:\n" + system + "\n"
         "Hardware requirements to design elements:\n" + high_low + "\n"
         "Design elements to design files:\n" + sources + "\n"
         "Requirements and design elements to test cases, all run in TP-01:\n" + cases)
    fill(root, htpr + ["Review and Analysis Results"],
         "The HRD, with the validation of the derived requirements SR3 to SR5, was reviewed in RR-001 "
         "and the HDRD and the trace in RR-002; the findings are closed (PR-001).")
    fill(root, htpr + ["Test Results"],
         "Configuration FPC10-CFG-1.1 (device file FPC10-BIT-1.1) on 11 December 2026: "
         + verdicts(tests) + ". Log FPC10-LOG-TP01-04, test result TR-002.")
    has = root.find("Hardware Accomplishment Summary")
    status = has.find("Hardware Status")
    status.text = ("No problem report is open at configuration FPC10-CFG-1.1. PR-001 was raised and "
                   "closed during this issue; its problem report in the project's records gives the "
                   "change and the re-verification.")
    status.children = []
    summary = has.find("Verification Results Summary")
    summary.children = [grow(summary.children[0], "Result of TP-01",
                             "TP-01 on configuration FPC10-CFG-1.1, 11 December 2026: " + verdicts(tests)
                             + ". Log FPC10-LOG-TP01-04, test result TR-002.")]
    fill(root, ["Hardware Accomplishment Summary", "Compliance Statement"],
         "Compliance is not yet claimed for configuration FPC10-CFG-1.1. The requirements, the design "
         "elements, the test procedure and its results and the trace are complete and reviewed (review "
         "records RR-001 and RR-002, test result TR-002). Still open at this issue: the plans other "
         "than the PHAC, the standards, the conceptual design data and the acceptance test criteria "
         "are outlines still to be written, and process assurance has recorded no audit. The objectives that Rurirud-project status does not show as met at level "
         "C are the open items.")
    fill_introductions(root, DO254_CODES,
                       "The FPC-10 fuel pump controller, a programmable logic device of the fuel pump "
                       "control board, configuration FPC10-CFG-1.1; design assurance level C.")
    add_records(root, pump_records(tests))
    place_in_own_documents(root)
    prune_to_level(root, "C")
    return root


# -------------------------------------------------------- brake temperature

BT_SOURCES = ("<DocBook><simplelist type=\"vert\" columns=\"2\">"
              "<member>bt_main.c 1.0.0</member><member>bt_acquire.c 1.0.0</member>"
              "<member>bt_monitor.c 1.0.1</member><member>bt_a429.c 1.0.0</member>"
              "<member>bt_pdi.c 1.0.1</member></simplelist></DocBook>")

BT_PDI = """Each parameter data item file (BT40-PDI-A, BT40-PDI-B, one per aircraft variant) holds:
<DocBook>
<informaltable frame="all">
<tgroup cols="4">
<colspec colwidth="3*">
<colspec colwidth="1*">
<colspec colwidth="1*">
<colspec colwidth="1*">
<thead><row><entry>Element</entry><entry>Unit</entry><entry>Allowed range</entry><entry>Default</entry></row></thead>
<tbody>
<row><entry>Hot brake threshold</entry><entry>deg C</entry><entry>300 to 800</entry><entry>500</entry></row>
<row><entry>Number of braked wheels</entry><entry>-</entry><entry>2 or 4</entry><entry>4</entry></row>
<row><entry>File checksum</entry><entry>CRC-32</entry><entry>-</entry><entry>-</entry></row>
</tbody></tgroup></informaltable>
</DocBook>
The executable object code is the same for every variant; only this file differs."""


def brake_records():
    """What the brake monitor's documents claim as done, as records."""
    sr = "[SR1] [SR2] [SR3] [SR4] [SR5] [SR6]"
    sl = "[SL1] [SL2] [SL3] [SL4] [SL5]"
    tests = "TC-001 TC-002 TC-003 TC-004 TC-005 TC-006 TC-101 TC-102 TC-103 TC-104 TC-105"
    return [
        ("Review_Record", "RR-001 SRD Review", [
            ("Reviewed", sr + " SRD issue A"), ("Objectives", "A-3.1 A-3.2 A-3.4 A-3.6 A-3.7"),
            ("Author", "M. Brandt"), ("Reviewer", "S. Okafor"), ("Date", "2026-11-20"),
            ("Findings", "SR1 held two requirements and no accuracy; SRD 13 stated the maintenance fault "
                         "without a label; SR4's fallback threshold (PR-006)."),
            ("Closure", "SR1 split into SR1 and SR5 with the 5 deg C accuracy; SR6 added; SR4 changed "
                        "to 300 deg C. Re-reviewed 2026-11-24."),
            ("Independent", "yes")]),
        ("Review_Record", "RR-002 SDD Review", [
            ("Reviewed", sl + " SDD issue A"),
            ("Objectives", "A-4.1 A-4.2 A-4.6 A-4.7 A-4.8 A-4.9 A-4.13"),
            ("Author", "M. Brandt"), ("Reviewer", "S. Okafor"), ("Date", "2026-11-25"),
            ("Findings", "SL2 did not state the per-wheel counter and its restart (PR-005). No "
                         "partitioning is used."),
            ("Closure", "SL2 corrected; re-reviewed 2026-11-26."), ("Independent", "yes")]),
        ("Review_Record", "RR-003 Code Review", [
            ("Reviewed", "bt_main.c 1.0.0, bt_acquire.c 1.0.0, bt_monitor.c 1.0.1, bt_a429.c 1.0.0, "
                         "bt_pdi.c 1.0.1 against " + sl),
            ("Objectives", "A-5.1 A-5.2 A-5.5 A-5.6"),
            ("Author", "T. Nguyen"), ("Reviewer", "M. Brandt"), ("Date", "2026-11-30"),
            ("Findings", "None open; bt_pdi.c 1.0.1 implements the changed SR4."),
            ("Closure", "No action."), ("Independent", "yes")]),
        ("Review_Record", "RR-004 Parameter Data Item Files", [
            ("Reviewed", "BT40-PDI-A issue A, BT40-PDI-B issue A against SDD Parameter Data Item Structure"),
            ("Objectives", "A-5.8 A-5.9"),
            ("Author", "T. Nguyen"), ("Reviewer", "S. Okafor"), ("Date", "2026-12-02"),
            ("Findings", "None."), ("Closure", "No action."), ("Independent", "yes")]),
        ("Review_Record", "RR-005 Test Procedures, Results and Coverage", [
            ("Reviewed", "TP-01, " + tests + ", TR-002, TR-003, coverage report BT40-COV-003"),
            ("Objectives", "A-5.7 A-6.1 A-6.2 A-6.3 A-6.4 A-6.5 A-7.1 A-7.2 A-7.3 A-7.4 A-7.7 A-7.8"),
            ("Author", "T. Nguyen"), ("Reviewer", "S. Okafor"), ("Date", "2026-12-10"),
            ("Findings", "None open: PR-004's statements are covered by TC-006."),
            ("Closure", "No action."), ("Independent", "yes")]),
        ("Test_Result", "TR-001 TP-01 on 1.0.1", [
            ("Test case", "TC-001 TC-002 TC-003 TC-004 TC-005 TC-101 TC-102 TC-103 TC-104"),
            ("Configuration", "BT40-EOC 1.0.1 with BT40-PDI-A issue A, bench BT40-BENCH-1"),
            ("Verdict", "pass"), ("Log", "BT40-LOG-TP01-03, coverage report BT40-COV-001 (PR-004)"),
            ("Date", "2026-11-16"), ("Tester", "T. Nguyen")]),
        ("Test_Result", "TR-002 TP-01 on 1.0.2 with BT40-PDI-A", [
            ("Test case", tests),
            ("Configuration", "BT40-EOC 1.0.2 (SCI BT40-SCI-001 issue A) with BT40-PDI-A issue A, bench "
                              "BT40-BENCH-1"),
            ("Verdict", "pass"), ("Log", "BT40-LOG-TP01-07"), ("Date", "2026-12-09"), ("Tester", "T. Nguyen")]),
        ("Test_Result", "TR-003 TP-01 on 1.0.2 with BT40-PDI-B", [
            ("Test case", tests),
            ("Configuration", "BT40-EOC 1.0.2 (SCI BT40-SCI-001 issue A) with BT40-PDI-B issue A, bench "
                              "BT40-BENCH-1"),
            ("Verdict", "pass"), ("Log", "BT40-LOG-TP01-08, coverage report BT40-COV-003"),
            ("Date", "2026-12-09"), ("Tester", "T. Nguyen")]),
        ("Problem_Report", "PR-004 Coverage of the Fault Handler", [
            ("Status", "closed"), ("Affects", "A-7.7 A-6.1 [SR6]"),
            ("Found by", "structural coverage analysis of TR-001: two statements of the maintenance fault "
                         "handler in bt_pdi.c not covered"), ("Date", "2026-11-17"),
            ("Closure", "The handler implements the maintenance fault that SRD 13 stated without a label: "
                        "stated as [SR6] and tested by TC-006, no code change. TP-01 re-run on 1.0.2 "
                        "(TR-002, TR-003): statement coverage 100 percent, reviewed in RR-005.")]),
        ("Problem_Report", "PR-005 Hot Brake Timer Requirement", [
            ("Status", "closed"), ("Affects", "A-4.1 A-4.2 [SL2] TC-102"),
            ("Found by", "SDD review RR-002: SL2 counted cycles with any brake hot and stated no restart, "
                         "while SR2 asks for one brake hot for 2 s"), ("Date", "2026-11-25"),
            ("Closure", "SL2 corrected to the per-wheel counter that bt_monitor.c 1.0.1 implements; code "
                        "reviewed against it (RR-003); TC-102 extended to two wheels in turn and passed "
                        "(TR-002, TR-003).")]),
        ("Problem_Report", "PR-006 Fallback Threshold Hides Warnings", [
            ("Status", "closed"), ("Affects", "A-2.2 A-3.2 [SR4] TC-004"),
            ("Found by", "SRD review RR-001: the fallback threshold of 500 deg C suppresses warnings "
                         "between 300 and 500 deg C on a variant configured at 300 deg C"),
            ("Date", "2026-11-20"),
            ("Closure", "SR4 changed to 300 deg C, the lowest allowed threshold; bt_pdi.c 1.0.1, software "
                        "1.0.2; given again to the safety assessment (BT40-SSA-001 issue C, no new failure "
                        "condition); TC-004 and TC-105 re-run and passed (TR-002, TR-003).")]),
        ("SCM_Record", "CM-001 Baseline 1.0.2", [
            ("Objectives", "A-8.1 A-8.3"),
            ("Activity", "Baseline BT40-BL-1.0.2: SRD, SDD, SVCP issue A, the source files of the SCI, "
                         "BT40-EOC 1.0.2, BT40-PDI-A and BT40-PDI-B issue A; PR-004 to PR-006 closed in it"),
            ("Date", "2026-12-08"), ("Author", "T. Nguyen"), ("Auditor", "-"), ("Findings", "None."),
            ("Independent", "no"), ("Closure", "Baseline frozen.")]),
    ]


def brake_temperature(root):
    """DO-178C, level C: a brake temperature monitor whose thresholds come
    from a parameter data item file; only the tool qualification supplement
    is kept."""
    root.title = "Brake Temperature Monitoring Software"
    fill_front_matter(root, {
        "Company Name": "Example Aero Instruments Ltd.",
        "Project Name": "BTMS-40",
        "Author": "Landing Gear Software Team",
        "Document Version": "Issue A, document BT40-",
        "Publication Date": "10 December 2026",
        "Copyright/Years": "2026",
        "Copyright/Holder": "Example Aero Instruments Ltd.",
        "Legal Notice": "Proprietary information of Example Aero Instruments Ltd.",
    }, lambda code: code.replace("/", "-") + "-001")

    # The project uses no models, no object-oriented features and no formal methods.
    root.children = [c for c in root.children if c.title not in (
        "DO-331 Model-Based Development and Verification", "DO-332 Object-Oriented Technology",
        "DO-333 Formal Methods")]

    psac = ["Plan for Software Aspects of Certification"]
    fill(root, psac + ["System Overview"],
         "The BTMS-40 measures the temperature of the four main wheel brakes of a regional "
         "aircraft and warns the crew of a hot brake before take-off.\n"
         "A thermocouple on each brake feeds the monitoring unit, which sends the temperatures to "
         "the cockpit display over ARINC 429 and drives the brake hot discrete.")
    fill(root, psac + ["Software Overview"],
         "The software samples the thermocouples every 100 ms, converts and validates the "
         "temperatures, compares them with the hot brake threshold and transmits them.\n"
         "The threshold and the number of braked wheels come from a parameter data item file, so "
         "one executable serves every aircraft variant.")
    fill(root, psac + ["Certification Considerations", "Certification Basis"],
         "Type certification of the aircraft under the airworthiness requirements for transport "
         "category aircraft. DO-178C with its tool qualification supplement DO-330 is proposed as "
         "the means of compliance for the software.")
    fill(root, psac + ["Certification Considerations", "Software Level and Its Justification"],
         "The system safety assessment classifies a missing hot brake warning as major, since the "
         "crew also checks the brake temperatures on the display. The software is therefore "
         "developed to <emphasis>level C</emphasis>.")
    additional = psac + ["Additional Considerations"]
    fill(root, additional + ["Tool Qualification"],
         "The structural coverage tool is qualified at TQL-5 (criteria 3): its reports are the "
         "evidence of statement coverage. No development tool is qualified.")
    fill(root, additional + ["Parameter Data Items"],
         "The files BT40-PDI-A and BT40-PDI-B configure the hot brake threshold and the number of "
         "braked wheels of the two aircraft variants. Each is a configuration item of its own; each "
         "issued file is verified element by element against the structure and allowed ranges given "
         "in the SDD, and the software's use of the file is tested at the limits and default of each "
         "element and with files that fail their checks, as the SVP describes.")
    fill(root, additional + ["Supplements Used"],
         "DO-330 applies to the coverage tool. DO-331, DO-332 and DO-333 do not apply.")
    for title in ["Alternative Methods of Compliance", "Previously Developed Software",
                  "Option-Selectable Software", "User-Modifiable Software",
                  "Commercial Off-the-Shelf Software", "Multiple-Version Dissimilar Software",
                  "Product Service History"]:
        fill(root, additional + [title], "Not applicable.")
    fill(root, additional + ["Field-Loadable Software"],
         "The executable and the parameter data item file are loaded separately through the "
         "maintenance connector; each carries a CRC-32 that the unit checks before it starts.")

    tools = ["DO-330 Tool Qualification", "Tool Qualification (DO-330)"]
    fill(root, tools + ["Tool Qualification Needs"],
         "One tool needs qualification: the structural coverage analyser CovCheck 4.2, whose reports "
         "replace a manual coverage review.")
    fill(root, tools + ["Tool Qualification Needs", "Tool Qualification Criteria"],
         "CovCheck can only fail to detect missing coverage: criteria 3.")
    fill(root, tools + ["Tool Qualification Needs", "Tool Qualification Levels"],
         "Criteria 3 at software level C gives TQL-5.")

    srd = root.find("Software Requirements Data")
    fill(root, ["Software Requirements Data", "Allocation of System Requirements to Software"],
         "The system requirements BT-SYS-010 to BT-SYS-030 are allocated to the software. "
         "BT-SYS-020, the hot brake warning, is safety-related.")
    fill(root, ["Software Requirements Data", "Parameter Data Item Requirements"],
         "The software reads the hot brake threshold and the number of braked wheels from the "
         "parameter data item file at power-up. What it does with a file that fails its checks is "
         "stated by the derived requirements SR4 (the values it uses instead) and SR6 (the "
         "maintenance fault it reports).")

    hlr_group = srd.find("High-Level Requirements")
    hlr_group.title = "Software Functions"
    hlr_group.text = ("One section per function (acquisition, warning, output): in the SRD its "
                      "high-level requirements, in the SDD its low-level requirements, in the SVCP its "
                      "test cases. A time stated without a tolerance is met to within one 100 ms cycle.")
    hlr = hlr_group.children[0]
    hl_test, llr = hlr.children
    ll_test = llr.children[0]

    def req_test(title, labels, text):
        return grow(hl_test, title, text + "\n<trace>%s</trace>" % labels)

    def low(title, text, trace, *tests):
        return grow(llr, title, text + "\n<trace>%s</trace>" % trace, *tests)

    def low_test(title, labels, text):
        return grow(ll_test, title, text + "\n<trace>%s</trace>" % labels)

    hlr_group.children = [
        grow(hlr, "Brake Temperature Acquisition",
             "[SR1] The software shall compute the temperature of each braked wheel from its "
             "thermocouple input every 100 ms, within 5 deg C of the true temperature from -60 to "
             "1200 deg C.\n"
             "<trace>BT-SYS-010</trace>",
             req_test("TC-001 Temperature Accuracy", "[SR1]",
                      "Normal range: with the thermocouple simulator, apply -60, 20, 300, 800 and 1200 "
                      "deg C on each channel. Expected: each computed temperature is within 5 deg C of "
                      "the applied one."),
             low("Thermocouple Conversion",
                 "[SL1] The acquisition shall convert each thermocouple input to deg C by linear "
                 "interpolation in the type K table of 10 deg C steps.",
                 "[SR1], bt_acquire.c",
                 low_test("TC-101 Table Interpolation", "[SL1]",
                          "Drive the conversion at the first and last table points, at a table point and "
                          "halfway between two. Expected: the reference values of the table within "
                          "0.5 deg C."))),
        grow(hlr, "Temperature Validity",
             "[SR5] The software shall report a brake temperature as invalid when its thermocouple "
             "input is open or outside -60 to 1200 deg C.\n"
             "<trace>BT-SYS-010</trace>",
             req_test("TC-005 Invalid Temperature", "[SR5]",
                      "Robustness: apply -61 and 1201 deg C and an open input on each channel, then "
                      "-60 and 1200 deg C. Expected: the first three are reported invalid, the last two "
                      "valid."),
             low("Sample Validity",
                 "[SL4] The acquisition shall mark a sample invalid when its input lies outside the "
                 "first and last points of the type K table or the open-circuit detector is set.",
                 "[SR5], bt_acquire.c",
                 low_test("TC-104 Table Ends and Open Circuit", "[SL4]",
                          "Drive the conversion one step beyond each table end, and set the open-circuit "
                          "detector with an input inside the table. Expected: the three samples are "
                          "marked invalid."))),
        grow(hlr, "Hot Brake Warning",
             "[SR2] The software shall set the brake hot discrete while the valid temperature of at "
             "least one braked wheel has stayed above the hot brake threshold for 2 s or more.\n"
             "<trace>BT-SYS-020</trace>",
             req_test("TC-002 Hot Brake Threshold", "[SR2]",
                      "Normal range: with the threshold at 300, 500 and 800 deg C, hold one brake 1 deg C "
                      "above it for 1.9 s, then for 2.1 s, then bring it 1 deg C below it. Expected: the "
                      "discrete is not set after 1.9 s, is set within one cycle of the 2 s after the "
                      "brake rose above the threshold and is cleared within one cycle of its falling "
                      "below it."),
             low("Hot Brake Timer",
                 "[SL2] The monitor shall keep one counter per braked wheel that counts the consecutive "
                 "100 ms cycles in which that wheel's temperature is valid and above the threshold, "
                 "restarts at zero in any other cycle, and sets the discrete while any counter is 20 "
                 "or more.",
                 "[SR2], bt_monitor.c",
                 low_test("TC-102 Per-Wheel Counter Restart", "[SL2]",
                          "Hold one wheel above the threshold for 19 cycles, one cycle below, then 19 "
                          "above; then hold wheels 1 and 2 above it in turn, 15 cycles each, for 60 "
                          "cycles. Expected: the discrete is never set; a counter reaches 20 only when "
                          "one wheel is held above for 20 cycles."))),
        grow(hlr, "Temperature Output",
             "[SR3] The software shall transmit the temperature and validity of each braked wheel "
             "on the ARINC 429 output every 200 ms (+/-10 ms).\n"
             "<trace>BT-SYS-030</trace>",
             req_test("TC-003 Output Rate and Validity", "[SR3]",
                      "Record the output for 60 s with one input open. Expected: every label appears "
                      "every 200 ms (+/-10 ms), the open channel's label with failure warning."),
             low("Label Encoding",
                 "[SL3] The output shall encode each temperature in 1 deg C steps and set the "
                 "sign/status matrix to failure warning for an invalid sample.",
                 "[SR3], bt_a429.c",
                 low_test("TC-103 Label Encoding", "[SL3]",
                          "Feed -60, 0 and 1200 deg C and an invalid sample. Expected: the words of the "
                          "interface control document BT40-ICD-001 issue A, the last with failure "
                          "warning."))),
    ]

    derived_group = srd.find("Derived Requirements")
    derived_group.title = "Derived Functions"
    derived_group.text = DERIVED_FUNCTIONS
    feedback, derived = derived_group.children
    derived_test, derived_low = derived.children
    feedback.text = ("SR4 and SR6 were given to the system process and the safety assessment on "
                     "3 September 2026, and SR4 again after its change by PR-006 on 18 November 2026. "
                     "The safety assessment BT40-SSA-001 issue C found that the fallback to the lowest "
                     "allowed threshold, 300 deg C, can only give an earlier warning than the variant's "
                     "own threshold, never a later one, and that four braked wheels on a two-wheel "
                     "variant show the two absent wheels invalid on the display; it accepted both with "
                     "no new failure condition.")
    derived_group.children = [
        feedback,
        grow(derived, "Parameter File Fallback",
             "[SR4] The software shall use a hot brake threshold of 300 deg C and four braked wheels "
             "when the parameter data item file fails its checksum or range checks.\n"
             "This requirement comes from loading the file apart from the executable; 300 deg C is the "
             "lowest threshold any variant allows.\n"
             "<trace>ARCH-PDI-LOAD</trace>",
             grow(derived_test, "TC-004 Corrupted Parameter File",
                  "Load a file with a wrong checksum, then one with a threshold of 900 deg C, each on "
                  "the bench unit configured for a 500 deg C variant; raise one brake to 301 deg C for "
                  "2.1 s. Expected: with either file the discrete is set within one cycle of the 2 s, "
                  "and four wheels are transmitted.\n"
                  "<trace>[SR4]</trace>"),
             grow(derived_low, "Parameter File Checks",
                  "[SL5] The parameter reader shall check the file's CRC-32 and each element against "
                  "its allowed range at power-up and, when a check fails, give the monitor the values "
                  "300 deg C and four wheels and set the parameter fault flag.\n"
                  "<trace>[SR4], [SR6], bt_pdi.c</trace>",
                  grow(derived_low.children[0], "TC-105 Parameter File Checks",
                       "Load files with a wrong CRC-32, a threshold of 299 and 801 deg C, three wheels, "
                       "and a valid file of each variant. Expected: the first four give 300 deg C, four "
                       "wheels and the fault flag; the valid files give their own values and no flag.\n"
                       "<trace>[SL5]</trace>"))),
        grow(derived, "Parameter File Fault Report",
             "[SR6] The software shall report the maintenance fault PDI INVALID in the ARINC 429 "
             "maintenance word while it uses the fallback values of SR4.\n"
             "This requirement comes from loading the file apart from the executable: the crew sees "
             "no difference, so maintenance must.\n"
             "<trace>ARCH-PDI-LOAD</trace>",
             grow(derived_test, "TC-006 Parameter Fault Report", 
                  "Load a file with a wrong checksum, then a valid file. Expected: the maintenance word "
                  "carries PDI INVALID with the first file and not with the second.\n"
                  "<trace>[SR6]</trace>")),
    ]

    sdd = ["Software Design Description"]
    fill(root, sdd + ["Software Architecture"],
         "One cyclic executive with a 100 ms frame calls acquisition, monitoring and output in "
         "turn; the parameter data item file is read once at power-up by bt_pdi.c.")
    fill(root, sdd + ["Data Coupling and Control Coupling"],
         "Acquisition writes the temperature table that monitoring and output read; the parameter "
         "reader writes the threshold that monitoring reads. The executive is the only caller of "
         "the three components.")
    fill(root, sdd + ["Parameter Data Item Structure"], BT_PDI)
    derived_low = root.find(*sdd, "Derived Low-Level Requirements")
    derived_low.text = ("The design adds no low-level requirement that a high-level requirement does "
                        "not ask for.")
    derived_low.children = []

    fill(root, ["Software Verification Plan", "Verification Methods", "Parameter Data Item Verification"],
         "Each issue of each BT40-PDI file is checked element by element against the structure and "
         "ranges in the SDD before release. The software's use of the file is tested at the limits and "
         "the default of each element (300, 500 and 800 deg C; two and four wheels) and with files "
         "that fail each check; since the threshold is only compared with the temperatures, a value "
         "between two tested ones exercises no other code.")

    svcp = root.find("Software Verification Cases and Procedures")
    procedures = svcp.find("Test Procedures")
    procedure = procedures.find("Test Procedure")
    procedures.children = [
        procedures.find("Test Environment Setup"),
        grow(procedure, "TP-01 Bench Tests",
             "Runs TC-001 to TC-006 and TC-101 to TC-105 on the integration bench with the "
             "thermocouple simulator and the ARINC 429 analyser, once with BT40-PDI-A and once with "
             "BT40-PDI-B, and TC-004 to TC-006 and TC-105 also with the faulty files of the test set "
             "BT40-TST-PDI issue B. The analyser log of each run is kept as BT40-LOG-TP01-<run>."),
    ]
    fill(root, ["Software Verification Cases and Procedures", "Test Procedures", "Test Environment Setup"],
         "Integration bench BT40-BENCH-1 with the production monitoring unit, the thermocouple "
         "simulator TCS-8 and the ARINC 429 analyser A429-7, each within its calibration period.")
    results_part = ["Verification Results and Trace Data", "Software Verification Results"]
    root.find(*results_part).text = (
        "Results for software version 1.0.2. Every test case of TP-01 passed with both parameter data "
        "item files (the SAS's result of TP-01, test results TR-002 and TR-003); the test procedure and "
        "the results were reviewed in RR-005.")
    fill(root, results_part + ["Parameter Data Item Verification Results"],
         "BT40-PDI-A issue A (four wheels, 500 deg C) and BT40-PDI-B issue A (two wheels, 300 deg C) "
         "passed the element checks on 2 December 2026, review record RR-004.")
    # The summary carries no objective: the review records named in it do.
    fill(root, results_part + ["Review and Analysis Results"],
         "Each review is a review record in the project's records: RR-001 the SRD (SR1 to SR6), RR-002 "
         "the SDD (SL1 to SL5), RR-003 the source code of 1.0.2 against the low-level requirements, "
         "RR-004 the parameter data item files, RR-005 the test procedure, its results, the coverage and "
         "the integration. Their findings are closed, PR-005 and PR-006 among them. Still open: the requirements, "
         "design and code standards are not yet written, so no review has checked conformance to "
         "them.")
    fill(root, results_part + ["Requirements Coverage Results"],
         "Every high-level requirement (SR1 to SR6) and every low-level requirement (SL1 to SL5) has a "
         "requirements-based test case that passed on software version 1.0.2 (TR-001 to TR-003); the "
         "trace data below and the trace page of the published set show no gap.")
    fill(root, results_part + ["Structural Coverage Results"],
         "Statement coverage of software version 1.0.2 by the requirements-based tests is 100 percent, "
         "measured with CovCheck 4.2 (TR-003, coverage report BT40-COV-003). The two statements of the "
         "maintenance fault handler that PR-004 found uncovered are now covered by TC-006.")
    fill(root, results_part + ["Coupling Coverage Results"],
         "Each data and control dependency of the SDD's data and control coupling section was "
         "exercised by TP-01 (RR-005).")

    sas = root.find("Software Accomplishment Summary")
    status = sas.find("Software Status")
    status.text = ("No problem report is open at software version 1.0.2. PR-004 to PR-006 were raised "
                   "and closed during this issue; the problem reports of the project's records give "
                   "their change and re-verification.")
    status.children = []
    results = sas.find("Verification Results Summary")
    result = results.children[0]
    results.children = [
        grow(result, "Result of TP-01",
             "TP-01 on software version 1.0.2 (BT40-EOC 1.0.2, SCI BT40-SCI-001 issue A) on "
             "9 December 2026, with BT40-PDI-A and BT40-PDI-B: "
             + verdicts(["TC-001", "TC-002", "TC-003", "TC-004", "TC-005", "TC-006",
                         "TC-101", "TC-102", "TC-103", "TC-104", "TC-105"])
             + ". Logs BT40-LOG-TP01-07 and BT40-LOG-TP01-08; test results TR-002 and TR-003."),
    ]
    fill(root, ["Software Accomplishment Summary", "Compliance Statement"],
         "Compliance is not yet claimed for BTMS-40 software version 1.0.2. The requirements, design, "
         "source code, requirements-based tests, their results and trace, statement coverage and the "
         "parameter data item files are complete and reviewed for level C (review records RR-001 to "
         "RR-005, test results TR-002 and TR-003). Still open at this issue: "
         "the SDP, SCMP and SQAP, the requirements, design and code standards and the SECI are outlines "
         "still to be written, so conformance to the standards is not reviewed; the tool accomplishment summary of CovCheck 4.2, on which the PSAC's "
         "tool qualification relies, is not yet issued; quality assurance has recorded no audit. The "
         "objectives that Rurirud-project status does not show as met at level C are the open items; "
         "this statement will claim compliance when they are closed.")
    fill(root, ["Software Configuration Index", "Software Product Identification"],
         "BTMS-40 software, part number BT40-SW-01, executable BT40-EOC version 1.0.2.")
    fill(root, ["Software Configuration Index", "Executable Object Code"],
         "bt40-1.0.2.hex, CRC-32 0x7C21D4A9, the same for every variant.")
    fill(root, ["Software Configuration Index", "Source Code"], BT_SOURCES)
    fill(root, ["Software Configuration Index", "Parameter Data Item File",
                "Parameter Data Item File Identification"],
         "BT40-PDI-A issue A (four wheels, 500 deg C), CRC-32 0x5A3C91E2, and BT40-PDI-B issue A (two "
         "wheels, 300 deg C), CRC-32 0x1F07B6C4, both for executable BT40-EOC version 1.0.2.")
    trace = ["Verification Results and Trace Data", "Trace Data"]
    for title, text in zip(["System Requirements to High-Level Requirements",
                            "High-Level to Low-Level Requirements", "Low-Level Requirements to Source Code",
                            "Requirements to Test Cases and Procedures"],
                           trace_data(root, ("high-level requirements", "low-level requirements"))):
        fill(root, trace + [title], text)
    tests_part = root.find(*trace, "Requirements to Test Cases and Procedures")
    tests_part.text += "\nEvery test case above runs in procedure TP-01."
    fill_introductions(root, DO178B_CODES,
                       "The BTMS-40 brake temperature monitoring software, executable BT40-EOC version "
                       "1.0.2, with its parameter data item files BT40-PDI-A and BT40-PDI-B; software "
                       "level C.")
    add_records(root, brake_records())
    place_in_own_documents(root)
    prune_to_level(root, "C")
    return root
