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

from engine import Item, DO254_CODES, make_entry, entry_from_code, CC1, CC2

DOCUMENT_HC = {
    "PHAC": "1111", "HDP": "222-", "HVVP": "222-", "HCMP": "2222", "HPAP": "2222",
    "RS": "222-", "HDS": "222-", "VVS": "222-", "HRD": "1111", "HDRD": "1122",
    "HTPR": "2222", "HATC": "2222", "HARS": "222-", "HAS": "1111",
}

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


def H(title, docs, hint, *children, levels=None, hc=None, type=None, text=None, e=False,
      explicit=None):
    doc_list = docs.split()
    if levels is None:
        levels = default_levels(doc_list)
    return Item(title, hint=hint, type=type,
                text=("TBD" if not children or (type or "").startswith("TBD") else "") if text is None else text,
                documents=[DO254_CODES.index(d) for d in doc_list],
                entries=applicability(doc_list, levels, hc, e, explicit),
                children=children)


def G(title, hint, *children):
    return Item(title, hint=hint, children=children)


# Documents that level D does not need keep a scope item that says so.
SCOPE_AT_D = {"D": "N2"}


def phac():
    return G("Plan for Hardware Aspects of Certification",
             "The PHAC: the applicant's proposal of how the hardware item will be shown to "
             "comply. Items below marked for the PHAC become its sections.",
             H("System Overview", "PHAC",
               "Describe the system, its functions and where the hardware item fits, including the "
               "allocation of functions between hardware and software.", e=True),
             H("Hardware Overview", "PHAC",
               "Describe the hardware item: its functions, its architecture, the devices used "
               "(programmable logic, boards, COTS parts) and its safety features.", e=True),
             H("Certification Considerations", "PHAC",
               "The certification basis, the design assurance level and the related analysis.",
               H("Certification Basis", "PHAC",
                 "Name the certification basis and the means of compliance proposed, and any "
                 "agreements already reached with the authority.", e=True),
               H("Design Assurance Level and Its Justification", "PHAC",
                 "State the design assurance level of each function of the item and show how the "
                 "system safety assessment leads to it.", e=True),
               H("Functional Failure Path Analysis", "PHAC",
                 "For level A and B functions, identify the paths through the design whose failure "
                 "leads to the failure condition, and the extra assurance applied to each.",
                 levels="AB")),
             H("Hardware Design Life Cycle", "PHAC",
               "Summarise the life cycle processes, the organisations that carry them out and how "
               "they relate; refer to the other plans for detail."),
             H("Hardware Design Life Cycle Data", "PHAC",
               "List the life cycle data to be produced, which is submitted and which is kept "
               "available, and its control category."),
             H("Additional Considerations", "PHAC",
               "Features of the project that affect certification. Say \"Not applicable\" where an "
               "item does not concern the project.",
               H("Previously Developed Hardware", "PHAC",
                 "Identify reused hardware, its earlier approval and what is done to close the gaps "
                 "for this use."),
               H("Commercial Off-the-Shelf Components", "PHAC",
                 "Describe how COTS components are selected, qualified and monitored, including "
                 "their errata and obsolescence."),
               H("Product Service Experience", "PHAC",
                 "If service experience is claimed as evidence, describe it and why it applies."),
               H("Tool Assessment and Qualification", "PHAC",
                 "List the design and verification tools, whether their output is independently "
                 "checked, and how each tool that needs it will be qualified.")),
             H("Alternative Methods", "PHAC",
               "Describe any method that departs from the standard's guidance and why it gives "
               "equal assurance."),
             H("Certification Schedule", "PHAC",
               "Give the milestones and the planned reviews and submissions to the authority."))


def hdp():
    return G("Hardware Design Plan",
             "The HDP: how the hardware design processes are carried out.",
             H("Scope of the Plan", "HDP",
               "State what the plan covers. At level D a separate design plan is not needed; say "
               "here where the design process is described instead, for example in the PHAC.",
               explicit=SCOPE_AT_D),
             H("Design Processes", "HDP",
               "The processes from requirements to production, with their activities and outputs.",
               H("Requirements Capture", "HDP",
                 "Describe how hardware requirements are captured from the system requirements and "
                 "recorded."),
               H("Conceptual Design", "HDP",
                 "Describe how the high-level architecture and functional blocks are developed and "
                 "assessed."),
               H("Detailed Design", "HDP",
                 "Describe how the detailed design is produced, for example in a hardware "
                 "description language or as schematics."),
               H("Implementation", "HDP",
                 "Describe how the design is turned into hardware: synthesis, place and route, "
                 "board manufacture."),
               H("Production Transition", "HDP",
                 "Describe how the design data is handed to manufacturing and how production is "
                 "checked against it.")),
             H("Design Environment", "HDP",
               "Identify the design tools and their versions, and the rules for their use. The "
               "environment must be reproducible, so that the design can be rebuilt later."),
             H("Design Transition Criteria", "HDP",
               "Give the conditions to start and finish each design process, so that no process "
               "builds on inputs that are not yet reviewed."),
             H("Design Standards Reference", "HDP",
               "Name the requirements and design standards that apply, so that reviewers know "
               "which rules the design is checked against."))


def hvvp():
    return G("Hardware Validation and Verification Plan",
             "The HVVP: how derived requirements are validated and how the hardware is verified "
             "against its requirements.",
             H("Scope of the Plan", "HVVP",
               "State what the plan covers. At level D a separate plan is not needed; say here "
               "where validation and verification are planned instead.", explicit=SCOPE_AT_D),
             H("Validation", "HVVP",
               "How requirements, in particular derived ones, are shown to be correct and complete.",
               H("Validation Methods", "HVVP",
                 "Describe the reviews, analyses and simulations used to validate requirements."),
               H("Validation Environment", "HVVP",
                 "Describe the tools and models used for validation, and how far their results can "
                 "be trusted."),
               H("Validation Data", "HVVP",
                 "List the records validation produces and where they are kept; they are the "
                 "evidence that each derived requirement was shown to be correct.")),
             H("Verification", "HVVP",
               "How the hardware is shown to meet its requirements.",
               H("Verification Methods", "HVVP",
                 "Describe the reviews, analyses and tests, and which requirements each method "
                 "verifies."),
               H("Verification Environment", "HVVP",
                 "Describe the test equipment, simulators and target boards used, and any "
                 "difference between the test set-up and the installed item."),
               H("Requirements Coverage", "HVVP",
                 "Describe how the project shows that every requirement is verified, for example "
                 "from the trace blocks of the test case items."),
               H("Verification Transition Criteria", "HVVP",
                 "Give the conditions to start and finish each verification activity, so that "
                 "tests run only on a controlled configuration.")),
             H("Verification Independence", "HVVP",
               "Describe how independence of verification is obtained for level A and B functions.",
               levels="AB"),
             H("Additional Assurance for Level A and B", "HVVP",
               "The extra verification applied to the functional failure paths of level A and B "
               "functions.",
               H("Elemental Analysis", "HVVP",
                 "Describe how the design elements are exercised by the requirements-based tests "
                 "and how elements left unexercised are resolved.", levels="AB"),
               H("Full Element Coverage", "HVVP",
                 "At level A, state that every design element of the failure paths is covered, how "
                 "coverage is measured and how any remaining element is justified.", levels="A"),
               H("Safety-Specific Analysis", "HVVP",
                 "Describe the analysis of the design against the safety-related requirements and "
                 "failure conditions.", levels="AB"),
               H("Formal Methods", "HVVP",
                 "If formal methods are used, describe what is proved and with which tools.",
                 levels="AB"),
               levels="AB"))


def hcmp():
    return G("Hardware Configuration Management Plan",
             "The HCMP: how hardware configuration items and their data are identified and "
             "controlled.",
             H("Configuration Management Environment", "HCMP",
               "Describe the organisation, tools and procedures of configuration management."),
             H("Configuration Identification", "HCMP",
               "Describe how every hardware item and data item gets a unique identifier and "
               "version."),
             H("Baselines", "HCMP",
               "Describe when baselines are established and how they are protected, so that "
               "every delivered item can be traced to a known set of data."),
             H("Problem Reporting and Corrective Action", "HCMP",
               "Describe how problems are reported, assessed for their effect on safety, tracked "
               "to closure and recorded."),
             H("Change Control", "HCMP",
               "Describe how changes are authorised, made, verified and recorded, so that nothing "
               "changes without a record and a review of its impact."),
             H("Release, Archive and Retrieval", "HCMP",
               "Describe how data is released for production, archived and retrieved, and who may "
               "release it."),
             H("Data Retention", "HCMP",
               "State how long data is kept and where. It must stay available for as long as the "
               "product is in service."),
             H("Control Categories", "HCMP",
               "State which data is controlled as HC1 and which as HC2, and the controls for each."),
             H("Supplier Control", "HCMP",
               "Describe how suppliers' configuration management is aligned and overseen.",
               levels="ABC"))


def hpap():
    return G("Hardware Process Assurance Plan",
             "The HPAP: how process assurance makes sure that the plans and standards are "
             "followed.",
             H("Process Assurance Organisation", "HPAP",
               "Describe the process assurance organisation, its authority and its independence."),
             H("Process Assurance Activities", "HPAP",
               "Describe the audits and checks made on each life cycle process, to show that the "
               "processes follow the approved plans."),
             H("Audits and Reviews", "HPAP",
               "Describe when audits take place and how findings are recorded and closed."),
             H("Deviation Handling", "HPAP",
               "Describe how deviations from the plans are detected, recorded and resolved."),
             H("Conformity Review", "HPAP",
               "Describe the final review that confirms the item and its data are complete and "
               "consistent."),
             H("Process Assurance Records", "HPAP",
               "List the records process assurance keeps, such as audit reports and the conformity "
               "review report, and where they are kept."),
             H("Supplier Oversight", "HPAP",
               "Describe how suppliers' processes are monitored, since their work is part of the "
               "assurance of the item.", levels="ABC"))


def standard(title, code, description, items):
    return G(title, description,
             H("Scope of the Standard", code,
               "State what the standard covers and who must follow it. At level D no standard is "
               "needed; say so here or name the rules applied anyway.", explicit=SCOPE_AT_D),
             *[H(t, code, h) for t, h in items])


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
    return H("Test Case", "HTPR", hint, type="TBD_Test_Case")


def hrd():
    return G("Hardware Requirements Data",
             "The HRD: the hardware requirements. Each requirement item also appears in the HDRD "
             "with the design elements that implement it and in the HTPR with its test cases.",
             H("Allocation of System Requirements to Hardware", "HRD",
               "Describe which system requirements are allocated to this hardware item, with "
               "attention to safety-related ones."),
             H("Hardware Requirements", "HRD HDRD HTPR",
               "The requirements of the item. Add one requirement item per requirement.",
               H("Hardware Requirement", "HRD HDRD HTPR",
                 "One requirement with its label and the word shall, for example \"[SR3] The device "
                 "shall ...\". Put the system requirements it comes from in a trace block.",
                 test_case("A test case for the requirement above: inputs, expected results and "
                           "pass criteria, with the verified labels in a trace block."),
                 H("Design Element", "HDRD HTPR",
                   "One element of the design, labelled for example [SL4], that implements the "
                   "requirement above. Its trace block names the system requirements and the "
                   "design files.",
                   test_case("A test case that exercises the design element above, with its inputs and expected "
                             "results. Name the labels it verifies in a trace block."),
                   type="TBD_Design_Element", hc="1122"),
                 type="TBD_Hardware_Requirement")),
             H("Derived Requirements", "HRD HDRD HTPR",
               "Requirements that arise from design decisions. Each must be validated and fed back "
               "to the system safety assessment.",
               H("Derived Requirement", "HRD HDRD HTPR",
                 "One derived requirement with its label, the word shall and the design decision "
                 "it comes from. Its trace block names that decision.",
                 test_case("A test case for the derived requirement above, with the verified labels in a "
                           "trace block."),
                 type="TBD_Derived_Requirement")),
             H("Interface Requirements", "HRD",
               "State the electrical, timing and protocol requirements of each interface, as the "
               "connected equipment relies on them."),
             H("Environmental and Performance Requirements", "HRD",
               "State temperature, power, timing and other performance requirements, with the "
               "ranges over which they must hold."),
             H("Safety-Related Requirements", "HRD",
               "State the requirements that protect against the failure conditions, such as "
               "monitors and fail-safe states."))


def hdrd():
    return G("Hardware Design Representation Data",
             "The HDRD: the conceptual and detailed design data from which the hardware is built.",
             H("Conceptual Design Data", "HDRD",
               "The high-level description of the design.",
               H("Functional Block Description", "HDRD",
                 "Describe the functional blocks and how they work together, as the basis for the "
                 "detailed design and its review.", hc="2222"),
               H("Architecture and Resource Usage", "HDRD",
                 "Describe the architecture and the use of device resources with their margins.",
                 hc="2222")),
             H("Detailed Design Data", "HDRD",
               "The data needed to build, install and interface the hardware.",
               H("Top-Level Drawing", "HDRD",
                 "Identify the item and list every part of its configuration. This drawing is what "
                 "defines the certified configuration.", hc="1111"),
               H("Assembly Drawings", "HDRD", "Identify the assembly drawings and their versions, needed to build the item "
                 "consistently."),
               H("Installation Control Drawings", "HDRD",
                 "Identify the drawings that define how the item is installed, since installation "
                 "can affect its behaviour."),
               H("Hardware and Software Interface Data", "HDRD",
                 "Describe registers, memory maps and timing that software relies on; the software "
                 "team builds on this data."),
               H("Design Source Identification", "HDRD",
                 "List the design source files, such as hardware description language files and "
                 "constraint files, with their versions.")))


def htpr():
    return G("Hardware Test Procedures and Results",
             "The HTPR: traceability, review and analysis records, test procedures and results.",
             H("Traceability Data", "HTPR",
               "Describe where the traces between requirements, design, tests and results are "
               "kept; the trace blocks of the requirement items give them.", levels="ABC"),
             H("Review and Analysis Procedures", "HTPR",
               "Give the procedures of the reviews and analyses, with their checklists and the "
               "records they leave.", levels="ABC"),
             H("Review and Analysis Results", "HTPR",
               "Summarise the results of the reviews and analyses, and the actions taken on their "
               "findings.", levels="ABC"),
             H("Test Environment", "HTPR",
               "Describe the test equipment and set-up used, with its configuration, so that the "
               "tests can be repeated."),
             H("Test Procedures", "HTPR",
               "The procedures that run the test cases.",
               H("Test Procedure", "HTPR",
                 "One procedure: set-up, steps, the test cases it runs and how results are judged.",
                 type="TBD_Test_Procedure")),
             H("Test Results", "HTPR",
               "Record the results of each procedure and any discrepancies, with the configuration "
               "of the item tested."),
             H("Elemental Analysis Results", "HTPR",
               "Record the element coverage achieved and how uncovered elements were resolved.",
               levels="AB"))


def hatc():
    return G("Hardware Acceptance Test Criteria",
             "The HATC: the criteria with which each produced unit is accepted.",
             H("Scope of Acceptance Testing", "HATC",
               "State what acceptance testing covers and when it is applied, for example to every "
               "unit that leaves production."),
             H("Acceptance Test Procedures", "HATC",
               "Describe the tests each unit undergoes, chosen to find manufacturing faults."),
             H("Acceptance Pass and Fail Criteria", "HATC",
               "Give the criteria that a unit must meet to be accepted, with tolerances."),
             H("Acceptance Test Equipment", "HATC",
               "Identify the test equipment and its calibration, on which the acceptance results "
               "depend."))


def has():
    return G("Hardware Accomplishment Summary",
             "The HAS: the summary with which compliance with the PHAC is shown.",
             H("System Overview", "HAS", "Summarise the system as built, noting any differences from the PHAC.", e=True),
             H("Hardware Overview", "HAS", "Summarise the hardware item as built, noting any differences from the PHAC."),
             H("Certification Considerations", "HAS",
               "Restate the certification basis and design assurance level, and how issues raised "
               "during the project were resolved.", e=True),
             H("Hardware Design Life Cycle", "HAS",
               "Summarise the life cycle followed and any departures from the plans."),
             H("Hardware Design Life Cycle Data", "HAS",
               "List the life cycle data produced, with identifiers and versions."),
             H("Additional Considerations", "HAS",
               "Summarise how the additional considerations of the PHAC were handled."),
             H("Alternative Methods Used", "HAS",
               "Summarise any alternative methods actually used and the authority's acceptance of "
               "them."),
             H("Hardware Identification", "HAS",
               "Identify the hardware item by part number and version, matching the top-level "
               "drawing.", e=True),
             H("Change History", "HAS", "Summarise the changes since the previous approved version, if any."),
             H("Hardware Status", "HAS",
               "The problem reports still open at the time of approval.",
               H("Open Problem Report", "HAS",
                 "One open problem report: its identifier, its effect on safety and function, and "
                 "the reason it may stay open. Add one item per report.",
                 type="TBD_Open_Problem_Report")),
             H("Verification Results Summary", "HAS HTPR",
               "The results of verification, per procedure; each item appears in the HTPR and the "
               "HAS.",
               H("Verification Result", "HAS HTPR",
                 "The outcome of one procedure: what was run, on which version, and the result.",
                 type="TBD_Verification_Result")),
             H("Compliance Statement", "HAS",
               "State that the hardware complies with the PHAC, and summarise any deviation.",
               e=True))


def outline():
    from front_matter import front_matter
    titles = ["Plan for Hardware Aspects of Certification", "Hardware Design Plan",
              "Hardware Validation and Verification Plan", "Hardware Configuration Management Plan",
              "Hardware Process Assurance Plan", "Requirements Standards", "Hardware Design Standards",
              "Validation and Verification Standards", "Hardware Requirements Data",
              "Hardware Design Representation Data", "Hardware Test Procedures and Results",
              "Hardware Acceptance Test Criteria", "Hardware Archive Standards",
              "Hardware Accomplishment Summary"]
    return Item("DO-254 Project", children=[
        front_matter(DO254_CODES, titles, "HRD/HDRD", "Hardware Requirements and Design Data"),
        phac(), hdp(), hvvp(), hcmp(), hpap(), rs(), hds(), vvs(), hrd(), hdrd(), htpr(),
        hatc(), hars(), has()])
